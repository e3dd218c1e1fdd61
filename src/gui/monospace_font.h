#pragma once

// The font of reports, status lists and printed tables, whose columns line up
// only when every character takes the same width.

#include <QFont>

namespace corvane {

// True when "iiii", "MMMM", digits, points and spaces all advance equally:
// what the eye needs, whatever the font's fixed-pitch flag says (fontconfig
// reports some truly monospaced fonts as proportional).
bool HasEqualAdvances(const QFont& font);

// The system's fixed font when its characters are equally wide, else the first
// installed monospace family that is.
QFont MonospaceFont();

}  // namespace corvane
