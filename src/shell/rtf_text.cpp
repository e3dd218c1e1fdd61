/*
 * Converts a subset of RTF to HTML in one pass over the text. Each '{' pushes a copy of the
 * current Format and each '}' restores it, so formatting set inside a group ends with that group.
 * Control words change the Format, and characters go through emit to HtmlWriter, which gathers
 * runs of equal look into spans and spans into paragraphs. Control words the scanner does not
 * handle are read past and ignored. The result is written to html only after the whole input has
 * been read with balanced groups.
 */
#include "shell/rtf_text.h"

#include "common/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace corvane {
namespace {

// With the cap at 1048576, parameter * 10 + 9 stays far below the int limit.
constexpr int kLargestParameter = 1 << 20;

// Character and paragraph formatting, kept per group.
struct Format {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // 24 half-points, that is 12 pt, until \fs changes it.
  int halfPoints = 24;
  int script = 0;  // 0 on the line, 1 superscript, 2 subscript
  bool centred = false;
  // The flag is copied into nested groups, so everything inside a hidden destination stays hidden
  // until its group closes.
  bool skipped = false;  // inside a destination that is not shown

  // Alignment and skipping are left out, so they never split a span; centring is handled per
  // paragraph.
  bool sameLook(const Format& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           halfPoints == other.halfPoints && script == other.script;
  }
};

// The control words that stand for one character.
unsigned SymbolOf(std::string_view word) {
  static const std::pair<std::string_view, unsigned> kSymbols[] = {
      {"bullet", 0x2022}, {"endash", 0x2013},    {"emdash", 0x2014},   {"lquote", 0x2018},
      {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};
  for (auto [name, code] : kSymbols)
    if (word == name) return code;
  // 0 means the word is not a symbol; the caller tests the result as a condition.
  return 0;
}

bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

unsigned HexValue(char c) {
  // Called only after IsHexDigit; for example 'B' gives 11.
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
}

bool IsDestination(std::string_view word) {
  for (std::string_view destination :
       {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "listtable"})
    if (word == destination) return true;
  return false;
}

// Builds the HTML paragraph by paragraph, one span per run of equal look.
class HtmlWriter {
 public:
  void text(const Format& format, std::string_view escapedHtml) {
    // A new span starts only when the look changes; each run takes the format of its first piece.
    if (!runText_.empty() && !runFormat_.sameLook(format)) flushRun();
    if (runText_.empty()) runFormat_ = format;
    runText_ += escapedHtml;
    // The paragraph is centred if the last text in it was centred.
    centred_ = format.centred;
  }
  void character(const Format& format, unsigned code) {
    std::string utf8;
    // Only the three HTML-special characters are escaped; every other code point is written as
    // UTF-8.
    switch (code) {
      case '<':
        utf8 = "&lt;";
        break;
      case '>':
        utf8 = "&gt;";
        break;
      case '&':
        utf8 = "&amp;";
        break;
      default:
        AppendUtf8(utf8, code);
    }
    text(format, utf8);
  }
  void endParagraph(const Format& format) {
    flushRun();
    // A paragraph with no text becomes a non-breaking space so that an empty line keeps its
    // height.
    html_ += std::string("<p style=\"margin-top:0; margin-bottom:0;") +
             (format.centred || centred_ ? " text-align:center" : "") + "\">" +
             (paragraph_.empty() ? "&nbsp;" : paragraph_) + "</p>\n";
    paragraph_.clear();
    centred_ = false;
  }
  std::string finish(const Format& format) {
    flushRun();
    // Text after the last paragraph mark is closed as a paragraph of its own.
    if (!paragraph_.empty()) endParagraph(format);
    return "<html><body>\n" + html_ + "</body></html>\n";
  }

 private:
  void flushRun() {
    if (runText_.empty()) return;
    // Example: 21 half-points give font-size:10.5pt, and 24 give 12pt.
    std::string style = "font-size:" + std::to_string(runFormat_.halfPoints / 2) +
                        (runFormat_.halfPoints % 2 ? ".5" : "") + "pt";
    if (runFormat_.bold) style += "; font-weight:bold";
    if (runFormat_.italic) style += "; font-style:italic";
    if (runFormat_.underline) style += "; text-decoration:underline";
    if (runFormat_.script)
      style += runFormat_.script == 1 ? "; vertical-align:super" : "; vertical-align:sub";
    paragraph_ += "<span style=\"" + style + "\">" + runText_ + "</span>";
    runText_.clear();
  }

  std::string html_;
  std::string paragraph_;
  std::string runText_;
  Format runFormat_;
  bool centred_ = false;
};

}  // namespace

bool RtfToHtml(std::string_view rtf, std::string& html) {
  // The input must start with exactly {\rtf.
  if (rtf.substr(0, 5) != "{\\rtf") return false;
  std::vector<Format> groups;
  Format format;
  HtmlWriter writer;
  int skipFallback = 0;  // characters still to skip after a \uN
  std::size_t at = 0;
  auto shown = [&] { return !format.skipped; };
  auto emit = [&](unsigned code) {
    // A fallback character is used up even inside a hidden group.
    if (skipFallback > 0) {
      --skipFallback;
      return;
    }
    if (shown()) writer.character(format, code);
  };
  while (at < rtf.size()) {
    char c = rtf[at++];
    if (c == '{') {
      // A copy of the format is pushed, so changes made inside the group are undone by the
      // matching '}'.
      groups.push_back(format);
    } else if (c == '}') {
      // A '}' with no open group makes the whole input invalid.
      if (groups.empty()) return false;
      format = groups.back();
      groups.pop_back();
    } else if (c == '\r' || c == '\n') {
      // Raw line breaks are not text; paragraphs end only at \par or at a backslash before a line
      // break.
      continue;
    } else if (c != '\\') {
      // Each other byte is taken as the code point of its own value.
      emit(static_cast<unsigned char>(c));
    } else if (at >= rtf.size()) {
      // A backslash at the very end of the input is invalid.
      return false;
    } else if (char next = rtf[at]; !std::isalpha(static_cast<unsigned char>(next))) {
      ++at;
      if (next == '\'') {
        // Two hexadecimal digits. A malformed escape (fewer digits) is left
        // out; the text after its digits is read as usual.
        std::size_t digits = 0;
        unsigned code = 0;
        while (digits < 2 && at < rtf.size() && IsHexDigit(rtf[at])) {
          code = code * 16 + HexValue(rtf[at++]);
          ++digits;
        }
        // Example: \'e9 gives code 0xE9.
        if (digits == 2) emit(code);
      } else if (next == '\\' || next == '{' || next == '}') {
        emit(static_cast<unsigned char>(next));
      } else if (next == '~') {
        emit(0xA0);
      } else if (next == '*') {
        // \* hides the rest of its group, whatever destination follows it.
        format.skipped = true;
      } else if ((next == '\r' || next == '\n') && shown()) {
        writer.endParagraph(format);
      }
    } else {
      std::size_t start = at;
      while (at < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[at])))
        ++at;
      std::string word(rtf.substr(start, at - start));
      bool hasParameter = false;
      int parameter = 0;
      bool negative = at < rtf.size() && rtf[at] == '-';
      if (negative) ++at;
      // Parameters are 16-bit numbers; a longer one is read to its end and
      // held at kLargestParameter, so that it cannot overflow.
      while (at < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[at]))) {
        parameter = std::min(parameter * 10 + (rtf[at++] - '0'), kLargestParameter);
        hasParameter = true;
      }
      // The sign is applied after the cap, so a long negative number stops at -kLargestParameter.
      if (negative) parameter = -parameter;
      // One space after a control word is its delimiter, not text.
      if (at < rtf.size() && rtf[at] == ' ') ++at;
      // Example: \b and \b1 turn bold on, and \b0 turns it off.
      bool on = !hasParameter || parameter != 0;
      // Control words not matched below are read and then ignored.
      if (IsDestination(word)) {
        format.skipped = true;
      } else if (word == "par") {
        if (shown()) writer.endParagraph(format);
      } else if (word == "pard") {
        format.centred = false;
      } else if (word == "qc") {
        format.centred = true;
      } else if (word == "ql") {
        format.centred = false;
      } else if (word == "line") {
        if (shown()) writer.text(format, "<br>");
      } else if (word == "tab") {
        if (shown()) writer.text(format, "&nbsp;&nbsp;&nbsp;&nbsp;");
      } else if (word == "b") {
        format.bold = on;
      } else if (word == "i") {
        format.italic = on;
      } else if (word == "ul") {
        format.underline = on;
      } else if (word == "ulnone") {
        format.underline = false;
      } else if (word == "super" || word == "sub") {
        format.script = word == "super" ? 1 : 2;
      } else if (word == "nosupersub") {
        format.script = 0;
      } else if (unsigned symbol = SymbolOf(word)) {
        emit(symbol);
      } else if (word == "plain") {
        // \plain resets character formatting to the defaults but keeps the paragraph's alignment
        // and whether the group is hidden.
        format = Format{.centred = format.centred, .skipped = format.skipped};
      } else if (word == "fs" && hasParameter && parameter > 0) {
        format.halfPoints = parameter;
      } else if (word == "u" && hasParameter) {
        // A negative value counts from 65536; one outside 16 bits is left out.
        int code = parameter < 0 ? parameter + 65536 : parameter;
        if (code >= 0 && code <= 0xFFFF) emit(static_cast<unsigned>(code));
        skipFallback = 1;
      }
    }
  }
  // An unclosed group also fails, and html stays as it was on every failure.
  if (!groups.empty()) return false;
  html = writer.finish(format);
  return true;
}

}  // namespace corvane
