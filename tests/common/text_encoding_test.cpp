/*
 * Tests conversion between Latin-1 and UTF-8, decoding chosen by byte order mark, line splitting,
 * caseless comparison and trimming.
 */
#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(TextEncoding, Latin1RoundTripsEveryByte) {
  std::string all;
  // Byte 0 is left out; every other byte must survive the trip to UTF-8 and back.
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  std::string utf8 = Latin1ToUtf8(all);
  EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
}

TEST(TextEncoding, CharactersOutsideLatin1BecomeQuestionMarks) {
  // Each character beyond Latin-1 becomes one question mark, whatever its length in bytes.
  EXPECT_EQ(Utf8ToLatin1("m\xC2\xB3 \xE2\x80\x94 \xF0\x9F\x98\x80"), "m\xB3 ? ?");
  EXPECT_EQ(Utf8ToLatin1("\xC3"), "?");  // cut-off sequence
  EXPECT_EQ(Utf8ToLatin1("\x80"
                         "a"),
            "?a");  // stray continuation byte
}

TEST(TextEncoding, ByteOrderMarkSelectsTheEncoding) {
  EXPECT_EQ(DecodeText("\xEF\xBB\xBFm\xC2\xB3"), "m\xC2\xB3");
  // UTF-16 little endian here and big endian below; both yield the same UTF-8.
  EXPECT_EQ(DecodeText(std::string("\xFF\xFEm\0\xB3\0", 6)), "m\xC2\xB3");
  EXPECT_EQ(DecodeText(std::string("\xFE\xFF\0m\0\xB3", 6)), "m\xC2\xB3");
  EXPECT_EQ(DecodeText(std::string("\xFF\xFE=\xD8\0\xDE", 6)), "\xF0\x9F\x98\x80");  // pair
  // Without a mark the bytes are read as Latin-1.
  EXPECT_EQ(DecodeText("m\xB3"), "m\xC2\xB3");
}

TEST(TextEncoding, SplitLinesAtLfAndCrLf) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
  // A final line ending adds no empty line, but an empty line before it is kept, and a lone CR is
  // no break.
  EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(SplitLines("a\rb\r\n"), (Lines{"a\rb"}));
  EXPECT_EQ(SplitLines(""), Lines{});
}

TEST(TextEncoding, CaseBlindComparison) {
  EXPECT_TRUE(EqualIgnoringCase("Dust Ax", "dust aX"));
  EXPECT_TRUE(EqualIgnoringCase("\xC3\x84tna", "\xC3\xA4TNA"));  // Ätna, äTNA
  EXPECT_FALSE(EqualIgnoringCase("\xE6\x97\xA5", "\xE4\xB8\xAD"));
  EXPECT_FALSE(EqualIgnoringCase("Carpet", "Carpet "));
}

TEST(TextEncoding, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim(" \t5\r\n"), "5");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("a b"), "a b");
}

}  // namespace
}  // namespace corvane
