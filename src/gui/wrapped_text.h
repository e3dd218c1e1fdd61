#pragma once

// Long names on narrow space (the plot's legend): broken into lines instead
// of cut off.

#include <QString>
#include <QStringList>

class QFontMetricsF;

namespace corvane {

// `text` in lines no wider than `width`, broken at spaces; a word wider than
// a line is broken after its slashes and hyphens, and where that is not
// enough, anywhere. The spaces at the breaks are left out; nothing else is.
QStringList WrapText(const QString& text, const QFontMetricsF& metrics, qreal width);

}  // namespace corvane
