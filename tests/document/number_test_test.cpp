/*
 * Checks IsNumber, which accepts a whole text only when it is a finite decimal number with no
 * blanks, and ParseNumber, which converts such text. InputCheck trims its text and then applies a
 * demands value, turning the first unmet demand into a message or "OK".
 */
#include "document/number_test.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(NumberTest, AcceptsOnlyWholeNumbersWithoutBlanks) {
  for (const char* text : {"0.5", "1e-10", "-2.5E+03", "1e3", "+.5", "5.", "0", "1e-400"})
    EXPECT_TRUE(IsNumber(text)) << text;
  for (const char* text : {"", " 5", "5 ", "1,5", "5 m", "abc", "1e", "+", "-", ".", "+-5", "1.2.3",
                           "inf", "nan", "0x10", "1e400", "n.a.", "E5"})
    EXPECT_FALSE(IsNumber(text)) << text;
  EXPECT_DOUBLE_EQ(*ParseNumber("-2.5E+03"), -2500);
  EXPECT_DOUBLE_EQ(*ParseNumber("+.5"), 0.5);
  // Underflow is accepted and reads as zero, while 1e400 overflows and is refused above.
  EXPECT_EQ(*ParseNumber("1e-400"), 0);
}

struct InputCase {
  const char* text;
  int demands;
  const char* expected;
};

TEST(InputCheck, DemandsInOrderWithTheirMessages) {
  // An empty text gives a different message depending on demands; with demands 0 even empty text
  // passes, and blanks alone count as missing once trimmed.
  const InputCase cases[] = {
      {"-1", 7, "Invalid input value (-1)"},
      {"0", 11, "Input value must be greater than zero"},
      {"-1", 15, "Input value must be greater than zero"},
      {"", 2, "\"\" is not a number"},
      {"", 7, "Missing input value"},
      {"   ", 1, "Missing input value"},
      {"abc", 7, "\"abc\" is not a number"},
      {" 5", 11, "OK"},  // trimmed before the number test
      {" -2 ", 4, "Invalid input value (-2)"},
      {"0", 7, "OK"},
      {"x", 4, "\"x\" is not a number"},  // converting a non-number fails cleanly
      {"", 0, "OK"},
  };
  for (const InputCase& c : cases)
    EXPECT_EQ(InputCheck(c.text, c.demands).text(), c.expected)
        << "\"" << c.text << "\" with demands " << c.demands;
}

}  // namespace
}  // namespace corvane
