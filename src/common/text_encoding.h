#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Texts are held as UTF-8 inside the program. Model files and other 8-bit text
// files are Latin-1 on disk.
std::string Latin1ToUtf8(std::string_view latin1);
// Characters outside Latin-1 (and malformed UTF-8 bytes) become "?".
std::string Utf8ToLatin1(std::string_view utf8);

// Appends the UTF-8 encoding of one Unicode code point.
void AppendUtf8(std::string& out, char32_t code);

// Decodes the bytes of a text file to UTF-8: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE (the mark itself is dropped); without one the bytes are
// Latin-1.
std::string DecodeText(std::string_view bytes);

// Splits text into lines at LF or CR LF. A line end at the very end of the text
// does not start another line; a lone CR stays inside its line.
std::vector<std::string> SplitLines(std::string_view text);

// Compares two UTF-8 texts without regard to letter case (ASCII and Latin-1
// letters).
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Removes leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

}  // namespace corvane
