#include "gui/monospace_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

namespace corvane {

bool HasEqualAdvances(const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal width = metrics.horizontalAdvance(QStringLiteral("MMMM"));
  if (width <= 0) return false;
  for (const QString& sample :
       {QStringLiteral("iiii"), QStringLiteral("0000"), QStringLiteral("...."),
        QStringLiteral("    "), QStringLiteral("=-()")})
    if (!qFuzzyCompare(metrics.horizontalAdvance(sample), width)) return false;
  return true;
}

QFont MonospaceFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  if (HasEqualAdvances(font)) return font;
  for (const char* family :
       {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Noto Mono", "FreeMono"}) {
    QFont candidate = font;
    candidate.setFamilies(QStringList{QString::fromLatin1(family)});
    if (QFontInfo(candidate).family() == QLatin1String(family) && HasEqualAdvances(candidate))
      return candidate;
  }
  return font;
}

}  // namespace corvane
