#include "gui/wrapped_text.h"

#include <QFontMetricsF>

namespace corvane {
namespace {

// The text cut after each of the characters `breaks`.
QStringList CutAfter(const QString& text, const QString& breaks) {
  QStringList pieces;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (breaks.contains(text[i]) || i + 1 == text.size()) {
      pieces.append(text.mid(start, i + 1 - start));
      start = i + 1;
    }
  return pieces;
}

}  // namespace

QStringList WrapText(const QString& text, const QFontMetricsF& metrics, qreal width) {
  auto fits = [&](const QString& line) {
    return metrics.horizontalAdvance(line.trimmed()) <= width;
  };
  QStringList lines;
  QString line;
  // Puts `piece` on the line, or starts the next line with it where it does not fit.
  auto place = [&](const QString& piece) {
    if (!line.isEmpty() && !fits(line + piece)) {
      lines.append(line.trimmed());
      line.clear();
    }
    line += piece;
  };
  for (const QString& word : CutAfter(text, " ")) {
    if (fits(word)) {
      place(word);
      continue;
    }
    for (const QString& part : CutAfter(word, "/-")) {
      if (fits(part)) {
        place(part);
        continue;
      }
      for (QChar c : part)
        place(c);
    }
  }
  if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
  return lines;
}

}  // namespace corvane
