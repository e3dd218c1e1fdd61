#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Converts the rich-text subset of the program's own help pages into HTML for
// the help viewer: paragraphs (\par, \pard, \qc, \ql), line breaks and tabs,
// bold, italic, underline, superscript and subscript, font sizes (\fs), \'hh
// and \uN characters, \bullet and the dashes and quotes, and the escaped
// \\ \{ \}. Font and colour tables, document information and every
// other destination are skipped; other control words are ignored. False when
// the text is not rich text or its groups do not balance.
bool RtfToHtml(std::string_view rtf, std::string& html);

}  // namespace corvane
