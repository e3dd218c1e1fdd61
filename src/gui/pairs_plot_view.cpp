#include "gui/pairs_plot_view.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/buttons.h"
#include "gui/picture_files.h"
#include "gui/printing.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

// Below this share of its own size the drawing's labels grow hard to read:
// the view scrolls instead of shrinking it further.
constexpr double kLeastScale = 0.75;

// The largest rectangle of the drawing's shape inside `area`, centred in it.
QRectF FittedRect(const QSizeF& drawing, const QRectF& area) {
  if (drawing.isEmpty()) return area;
  const qreal scale = std::min(area.width() / drawing.width(), area.height() / drawing.height());
  const QSizeF size = drawing * scale;
  return QRectF(area.center() - QPointF(size.width(), size.height()) / 2, size);
}

// The drawing as large as the canvas allows, drawn once for each size.
class DrawingCanvas : public QWidget {
 public:
  DrawingCanvas(QSvgRenderer& renderer, QWidget* parent) : QWidget(parent), renderer_(renderer) {}

  void drawingChanged() {
    cache_ = QPixmap();
    setMinimumSize((QSizeF(renderer_.defaultSize()) * kLeastScale).toSize());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    if (cache_.size() != size() * ratio) {
      cache_ = QPixmap(size() * ratio);
      cache_.setDevicePixelRatio(ratio);
      cache_.fill(Qt::white);
      QPainter painter(&cache_);
      renderer_.render(&painter, FittedRect(renderer_.defaultSize(), rect()));
    }
    QPainter(this).drawPixmap(0, 0, cache_);
  }

 private:
  QSvgRenderer& renderer_;
  QPixmap cache_;
};

}  // namespace

TPairsPlotView::TPairsPlotView(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts), renderer_(new QSvgRenderer(this)) {
  canvas_ = new DrawingCanvas(*renderer_, this);
  canvas_->setObjectName("PairsCanvas");
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(newButtonRow());
  layout->addWidget(scroll_, 1);
}

QWidget* TPairsPlotView::newButtonRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(
      "Pairs plot: each quantity's histogram on the diagonal, the samples of each pair below "
      "it, their correlation above it.",
      row);
  caption->setWordWrap(true);
  auto* png = Button("PairsSavePng", "Save PNG...", "Save the pairs plot as a PNG picture", row);
  connect(png, &QPushButton::clicked, this, [this] {
    saveWithDialog("Save Pairs Plot as PNG", ".png", "PNG picture (*.png)",
                   &TPairsPlotView::savePng);
  });
  auto* svg = Button("PairsSaveSvg", "Save SVG...", "Save the pairs plot as an SVG drawing", row);
  connect(svg, &QPushButton::clicked, this, [this] {
    saveWithDialog("Save Pairs Plot as SVG", ".svg", "SVG drawing (*.svg)",
                   &TPairsPlotView::saveSvg);
  });
  auto* print =
      Button("PairsPrint", "Print...", "Print the pairs plot (or print it to a PDF file)", row);
  connect(print, &QPushButton::clicked, this, &TPairsPlotView::printWithDialog);
  layout->addWidget(caption, 1);
  layout->addWidget(png);
  layout->addWidget(svg);
  layout->addWidget(print);
  return row;
}

void TPairsPlotView::setDrawing(const QByteArray& svg, const QString& title) {
  svg_ = svg;
  title_ = title;
  renderer_->load(svg_);
  static_cast<DrawingCanvas*>(canvas_)->drawingChanged();
}

void TPairsPlotView::setSaveLocation(const QString& folder, const QString& baseName) {
  saveFolder_ = folder;
  saveBaseName_ = baseName;
}

bool TPairsPlotView::report(const QString& error) {
  prompts_.showError(S(error));
  return false;
}

bool TPairsPlotView::savePng(const QString& path) {
  const QSize size = renderer_->defaultSize();
  QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer_->render(&painter, QRectF(QPointF(0, 0), size));
  painter.end();
  QString error;
  return WritePng(path, image, error) || report(error);
}

bool TPairsPlotView::saveSvg(const QString& path) {
  QString error;
  return WriteBytes(path, svg_, error) || report(error);
}

bool TPairsPlotView::printOn(QPagedPaintDevice& page) {
  QPainter painter;
  if (!painter.begin(&page)) return false;
  QFont font = this->font();
  font.setPointSize(10);
  painter.setFont(font);
  const QRectF area = painter.viewport();
  const qreal line = QFontMetricsF(font, &page).height();
  const QString title = PrintTitle(title_);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft, title);
  renderer_->render(&painter,
                    FittedRect(renderer_->defaultSize(), area.adjusted(0, 2 * line, 0, 0)));
  return painter.end();
}

void TPairsPlotView::printWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(saveBaseName_);
  if (!ChoosePrinter(printer, "Print Pairs Plot", this)) return;
  if (!printOn(printer)) report("The pairs plot could not be printed: the printer did not start.");
}

void TPairsPlotView::saveWithDialog(const QString& title, const QString& suffix,
                                    const QString& filter,
                                    bool (TPairsPlotView::*save)(const QString&)) {
  const QString path = ChooseSavePath(this, title, saveFolder_, saveBaseName_, suffix, filter);
  if (!path.isEmpty() && (this->*save)(path)) saveFolder_ = QFileInfo(path).absolutePath();
}

}  // namespace corvane
