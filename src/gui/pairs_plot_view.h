#pragma once

// A posterior's pairs plot, an SVG drawing, in a window: drawn as large as
// its space allows but never so small that its labels cannot be read (scroll
// bars then), and saved as a PNG picture or an SVG drawing, or printed.

#include <QByteArray>
#include <QString>
#include <QWidget>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QScrollArea;
class QSvgRenderer;

namespace corvane {

class Prompts;

class TPairsPlotView : public QWidget {
  Q_OBJECT

 public:
  // Failed saves and prints are reported through `prompts`.
  explicit TPairsPlotView(Prompts& prompts, QWidget* parent = nullptr);

  // Shows the drawing; `title` heads its printed page.
  void setDrawing(const QByteArray& svg, const QString& title);
  bool hasDrawing() const { return !svg_.isEmpty(); }
  // Where the save dialogs start and the name they propose (without suffix).
  void setSaveLocation(const QString& folder, const QString& baseName);

  // Write the drawing; false (and the reason shown) when the file cannot be
  // written. The SVG is the drawing as given, the PNG twice its size.
  bool savePng(const QString& path);
  bool saveSvg(const QString& path);
  // The title line and the drawing as large as fits on the page.
  bool printOn(QPagedPaintDevice& page);

 private:
  QWidget* newButtonRow();
  void saveWithDialog(const QString& title, const QString& suffix, const QString& filter,
                      bool (TPairsPlotView::*save)(const QString&));
  void printWithDialog();
  bool report(const QString& error);

  Prompts& prompts_;
  QByteArray svg_;
  QString title_;
  QString saveFolder_;
  QString saveBaseName_ = "pairs";
  QSvgRenderer* renderer_;
  QScrollArea* scroll_;
  QWidget* canvas_;
};

}  // namespace corvane
