#include "editors/output_options.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

TEST(OutputOptions, SelectSkipsHeadersAndDuplicatesAndKeepsCaseBlindOrder) {
  struct Case {
    const char* what;
    Lines chosen, picked, expected;
  } cases[] = {
      {"a header picked with two options adds only the options",
       {},
       {"=== Settled dust ===", "5) b", "4) a"},
       {"4) a", "5) b"}},
      {"an option already chosen adds nothing", {"0) air"}, {"0) air"}, {"0) air"}},
      {"2, 10 and 1 in that order give 1, 10, 2",
       {},
       {"2) x", "10) y", "1) z"},
       {"1) z", "10) y", "2) x"}},
      {"letter case does not order", {"b"}, {"A", "C"}, {"A", "b", "C"}},
  };
  for (Case& c : cases) {
    SelectOutputs(c.picked, c.chosen);
    EXPECT_EQ(c.chosen, c.expected) << c.what;
  }
}

TEST(OutputOptions, EmptyChoiceIsRefused) {
  EXPECT_EQ(CheckChosenOutputs({}), std::string(kSelectedOutputEmpty));
  EXPECT_EQ(CheckChosenOutputs({"0) air"}), "OK");
}

}  // namespace
}  // namespace corvane
