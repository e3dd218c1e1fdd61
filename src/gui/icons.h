#pragma once

#include <QIcon>
#include <QStyle>

namespace corvane {

// An icon of the desktop theme, or the style's own icon where the theme has none.
QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle* style);

}  // namespace corvane
