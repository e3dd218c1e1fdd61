#include "gui/icons.h"

namespace corvane {

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle* style) {
  return QIcon::fromTheme(themeName, style->standardIcon(fallback));
}

}  // namespace corvane
