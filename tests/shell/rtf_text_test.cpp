/*
 * Tests RtfToHtml, which turns rich text into HTML paragraphs of styled spans, and LoadHelpPage,
 * which reads a help page through it. Font and colour tables are dropped. Alignment, size, bold,
 * italic, underline and superscript become CSS. Escapes and Unicode characters are decoded and
 * HTML-escaped. Text that doesn't open as rich text, or whose braces don't balance, is refused,
 * and a help page that is missing or refused gives kHelpFileLost.
 */
#include "shell/rtf_text.h"

#include <gtest/gtest.h>

#include "shell/help_pages.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

// EXPECT rather than ASSERT lets the helper return the text even when the conversion fails.
std::string Html(const std::string& rtf) {
  std::string html;
  EXPECT_TRUE(RtfToHtml(rtf, html)) << rtf;
  return html;
}

TEST(RtfText, FormattingBecomesSpansAndParagraphs) {
  std::string html = Html(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
      "\\pard\\qc\\fs32\\b Title\\b0\\par\\pard\\fs20 plain {\\i italic} \\ul under\\ulnone "
      "end\\par}");
  EXPECT_EQ(html.find("Arial"), std::string::npos);
  EXPECT_EQ(html.find("red"), std::string::npos);
  // RTF font sizes are in half points, so \fs32 becomes 16pt and \fs20 becomes 10pt.
  EXPECT_NE(html.find("text-align:center\"><span style=\"font-size:16pt; font-weight:bold\">"
                      "Title</span></p>"),
            std::string::npos)
      << html;
  // Each run of text with one format becomes its own span, and closing the italic group restores
  // the plain format.
  EXPECT_NE(html.find("<span style=\"font-size:10pt\">plain </span>"
                      "<span style=\"font-size:10pt; font-style:italic\">italic</span>"
                      "<span style=\"font-size:10pt\"> </span>"
                      "<span style=\"font-size:10pt; text-decoration:underline\">under</span>"
                      "<span style=\"font-size:10pt\">end</span></p>"),
            std::string::npos)
      << html;
}

TEST(RtfText, CharactersAreEscapedAndDecoded) {
  std::string html = Html(
      "{\\rtf1 m\\'b3, \\u8722?x, a<b & c\\{d\\}\\\\ e\\line f\\bullet\\tab 10\\super "
      "6\\nosupersub\\par}");
  // Without any \fs the size is 12pt. \tab becomes four non-breaking spaces, \line becomes a line
  // break, and HTML's special characters are escaped.
  EXPECT_NE(html.find("m³, −x, a&lt;b &amp; c{d}\\ e<br>f•&nbsp;&nbsp;&nbsp;&nbsp;10</span>"
                      "<span style=\"font-size:12pt; vertical-align:super\">6</span>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("?x"), std::string::npos);  // the \u fallback is skipped
}

TEST(RtfText, MalformedCharacterEscapesAreLeftOut) {
  const std::pair<const char*, const char*> kCases[] = {
      {"{\\rtf1 a\\'zzb\\par}", "azzb"},    // no digit
      {"{\\rtf1 a\\'4gb\\par}", "agb"},     // one digit
      {"{\\rtf1 a\\'-1b\\par}", "a-1b"},    // a sign is no digit
      {"{\\rtf1 a\\' b\\par}", "a b"},
      {"{\\rtf1 a\\'4}", "a"},                // the group still closes
      {"{\\rtf1 a\\u99999999999?b\\par}", "ab"},  // beyond 16 bits, with its fallback
      {"{\\rtf1 a\\u-99999?b\\par}", "ab"},
  };
  for (auto [rtf, shown] : kCases)
    EXPECT_NE(Html(rtf).find(std::string(">") + shown + "</span>"), std::string::npos) << rtf;
}

TEST(RtfText, TextThatIsNotRichTextOrDoesNotBalanceIsRefused) {
  std::string html;
  // Refused in turn: text that doesn't open as rich text, a group never closed, and an extra
  // closing brace.
  EXPECT_FALSE(RtfToHtml("plain text", html));
  EXPECT_FALSE(RtfToHtml("{\\rtf1 cut off {\\b here", html));
  EXPECT_FALSE(RtfToHtml("{\\rtf1 too many}}", html));
}

class HelpPagesTest : public TemporaryFolderTest {};

TEST_F(HelpPagesTest, MissingOrCorruptedPageGivesTheReinstallMessage) {
  std::string html;
  EXPECT_EQ(LoadHelpPage(folder_ / "none.rtf", html).text(), kHelpFileLost);
  // A page that fails to convert gives the same message as a missing one.
  EXPECT_EQ(LoadHelpPage(Write("bad.rtf", "{\\rtf1 {"), html).text(), kHelpFileLost);
  EXPECT_TRUE(LoadHelpPage(Write("good.rtf", "{\\rtf1 Hello\\par}"), html).ok());
  EXPECT_NE(html.find("Hello"), std::string::npos);
}

TEST(HelpPages, EveryShippedPageReads) {
  for (const char* page :
       {kAboutProgramPage, kReferencesPage, kDisclaimerPage, kUnitFormulasPage,
        kVentilationHelpPage, "Help-out-opt.rtf", "Help-Langmuir.rtf", "Help-Freundlich.rtf",
        "srcNotes-none.rtf", "srcNotes-ambi.rtf", "srcNotes-const_R.rtf", "srcNotes-const_C.rtf",
        "srcNotes-R0k.rtf", "srcNotes-powerLaw.rtf"}) {
    std::string html;
    EXPECT_TRUE(LoadHelpPage(std::filesystem::path(CORVANE_DATA) / "int" / page, html).ok())
        << page;
    // Each shipped page must give more than 400 characters of HTML.
    EXPECT_GT(html.size(), 400u) << page;  // real content, not a placeholder
  }
}

}  // namespace
}  // namespace corvane
