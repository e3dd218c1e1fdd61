#include "gui/plot_view.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "gui/buttons.h"
#include "gui/clipping_svg_device.h"
#include "gui/plot_chart_view.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

constexpr int kColumnRole = Qt::UserRole;

// Rows of a run are shown at most this often (ms): each update costs the chart
// a pass over all points of the ticked curves.
constexpr int kLiveUpdateInterval = 200;

// Ten well-separated colours; columns past the tenth repeat them dashed.
const QColor kCurveColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
constexpr int kColourCount = std::size(kCurveColours);

QPen CurvePen(int ordinal) {
  QPen pen(kCurveColours[ordinal % kColourCount], 1);
  if (ordinal / kColourCount % 2 == 1) pen.setStyle(Qt::DashLine);
  return pen;
}

// A column's unit without the parentheses the table headers put around most of them.
QString BareUnit(const std::string& unit) {
  QString text = Q(unit).trimmed();
  if (text.startsWith('(') && text.endsWith(')')) text = text.mid(1, text.size() - 2);
  return text;
}

QString CurveName(const OutputColumn& column) {
  QString unit = BareUnit(column.unit);
  return unit.isEmpty() ? Q(column.name) : Q(column.name) + " (" + unit + ")";
}

// Adds points to the end of a series. One point is appended; several replace
// the whole list at once, since each single append makes the chart recompute
// the series' geometry.
void AppendPoints(QLineSeries* series, const QList<QPointF>& points) {
  if (points.isEmpty()) return;
  if (points.size() == 1 && series->count() > 0)
    series->append(points.front());
  else
    series->replace(series->points() + points);
}

QString CannotWrite(const QString& path, const QString& reason) {
  return QString("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

TPlotView::TPlotView(Prompts& prompts, QWidget* parent)
    : QWidget(parent),
      prompts_(prompts),
      saveFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
  columns_ = new QTreeWidget(this);
  columns_->setObjectName("PlotColumns");
  columns_->setHeaderHidden(true);
  columns_->setSelectionMode(QAbstractItemView::NoSelection);
  columns_->setToolTip("Tick the columns to plot");
  connect(columns_, &QTreeWidget::itemChanged, this, &TPlotView::onItemChanged);
  liveUpdate_ = new QTimer(this);
  liveUpdate_->setObjectName("LiveUpdateTimer");
  liveUpdate_->setSingleShot(true);
  liveUpdate_->setInterval(kLiveUpdateInterval);
  connect(liveUpdate_, &QTimer::timeout, this, &TPlotView::showPendingRows);

  chart_ = new QChart;
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->legend()->setAlignment(Qt::AlignRight);  // a column of entries: many long names fit
  chart_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);  // dashed curves show dashed
  chart_->setMargins(QMargins(6, 6, 12, 6));
  timeAxis_ = new QValueAxis;
  timeAxis_->setTitleText("time (h)");
  timeAxis_->setLabelFormat("%g");
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  view_ = new PlotChartView(chart_, this);
  view_->setObjectName("PlotChart");
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(320, 240);
  view_->onUserMoved = [this] { followData_ = false; };
  linearAxis_ = new QValueAxis;
  linearAxis_->setLabelFormat("%g");
  chart_->addAxis(linearAxis_, Qt::AlignLeft);
  logAxis_ = new QLogValueAxis;
  logAxis_->setBase(10);
  logAxis_->setLabelFormat("%g");
  logAxis_->setMinorTickCount(-1);
  logAxis_->setVisible(false);
  chart_->addAxis(logAxis_, Qt::AlignLeft);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(columns_);
  splitter->addWidget(view_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 780});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter, 1);
  layout->addWidget(newButtonRow());
}

QWidget* TPlotView::newButtonRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  logScale_ = new QCheckBox("Logarithmic y axis", row);
  logScale_->setObjectName("PlotLogScale");
  logScale_->setToolTip("Values <= 0 cannot be shown on a logarithmic axis and are left out");
  connect(logScale_, &QCheckBox::toggled, this, &TPlotView::showScale);
  auto* reset = Button("PlotResetZoom", "Reset zoom",
                       "Show all data again (zoom: drag a box, mouse wheel, +/-; "
                       "pan: middle button or Ctrl + drag, arrow keys)",
                       row);
  connect(reset, &QPushButton::clicked, this, &TPlotView::resetZoom);
  auto* png = Button("PlotSavePng", "Save PNG...", "Save the plot as a PNG picture", row);
  connect(png, &QPushButton::clicked, this, [this] {
    saveWithDialog("Save Plot as PNG", ".png", "PNG picture (*.png)", &TPlotView::savePng);
  });
  auto* svg = Button("PlotSaveSvg", "Save SVG...", "Save the plot as an SVG drawing", row);
  connect(svg, &QPushButton::clicked, this, [this] {
    saveWithDialog("Save Plot as SVG", ".svg", "SVG drawing (*.svg)", &TPlotView::saveSvg);
  });
  auto* print = Button("PlotPrint", "Print...", "Print the plot (or print it to a PDF file)", row);
  connect(print, &QPushButton::clicked, this, &TPlotView::printWithDialog);
  layout->addWidget(logScale_);
  layout->addWidget(reset);
  layout->addStretch(1);
  layout->addWidget(png);
  layout->addWidget(svg);
  layout->addWidget(print);
  return row;
}

// ---- Columns and curves

const RecordedTable& TPlotView::table(PlotTable which) const {
  return which == PlotTable::Concentration ? recorder_->concentration() : recorder_->flux();
}

void TPlotView::setRecorder(const SeriesRecorder* recorder) {
  std::set<std::pair<PlotTable, std::string>> ticked;
  for (const Curve& curve : curves_)
    ticked.insert({curve.table, curve.name});
  clearCurves();
  clearBand();
  recorder_ = recorder;
  fillColumnList();
  if (recorder_) {
    for (PlotTable which : {PlotTable::Concentration, PlotTable::Flux}) {
      const auto& columns = table(which).columns;
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (ticked.contains({which, columns[i].name}))
          setColumnTicked(which, static_cast<int>(i), true);
    }
  }
  followData_ = true;
  updateAxes();
}

void TPlotView::fillColumnList() {
  const bool blocked = columns_->blockSignals(true);
  columns_->clear();
  const std::pair<PlotTable, const char*> groups[] = {{PlotTable::Concentration, "Concentrations"},
                                                      {PlotTable::Flux, "Mass Fluxes"}};
  for (auto [which, title] : groups) {
    auto* group = new QTreeWidgetItem(columns_, {title});
    group->setFlags(Qt::ItemIsEnabled);
    if (!recorder_) continue;
    const auto& columns = table(which).columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      auto* item = new QTreeWidgetItem(group, {CurveName(columns[i])});
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
      item->setData(0, kColumnRole, static_cast<int>(i));
    }
    group->setHidden(columns.empty());
  }
  columns_->expandAll();
  columns_->blockSignals(blocked);
}

void TPlotView::setColumnTicked(PlotTable which, int column, bool ticked) {
  QTreeWidgetItem* group = columns_->topLevelItem(which == PlotTable::Concentration ? 0 : 1);
  if (column < 0 || column >= group->childCount()) return;
  group->child(column)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void TPlotView::onItemChanged(QTreeWidgetItem* item) {
  QTreeWidgetItem* group = item->parent();
  if (!group) return;
  const PlotTable which =
      columns_->indexOfTopLevelItem(group) == 0 ? PlotTable::Concentration : PlotTable::Flux;
  const int column = item->data(0, kColumnRole).toInt();
  if (item->checkState(0) == Qt::Checked)
    addCurve(which, column);
  else
    removeCurve(which, column);
  updateAxes();
}

void TPlotView::addCurve(PlotTable which, int column) {
  for (const Curve& curve : curves_)
    if (curve.table == which && curve.column == column) return;
  const OutputColumn& header = table(which).columns[column];
  const int ordinal = which == PlotTable::Concentration
                          ? column
                          : static_cast<int>(recorder_->concentration().columns.size()) + column;
  Curve& curve = curves_.emplace_back(
      Curve{which, column, header.name, CurveName(header), CurvePen(ordinal), {}});
  newSegment(curve);
  plotNewRows(curve);
}

void TPlotView::removeCurve(PlotTable which, int column) {
  auto found = std::find_if(curves_.begin(), curves_.end(), [&](const Curve& curve) {
    return curve.table == which && curve.column == column;
  });
  if (found == curves_.end()) return;
  for (QLineSeries* segment : found->segments) {
    chart_->removeSeries(segment);
    delete segment;
  }
  curves_.erase(found);
}

void TPlotView::clearCurves() {
  while (!curves_.empty())
    removeCurve(curves_.back().table, curves_.back().column);
}

void TPlotView::setBand(PlotTable which, int around, int low, int high, const QString& title) {
  clearBand();
  band_ = Band{which, around, low, high, title};
  replot([this] { addBandArea(); });
  fillBand();
  updateAxes();
}

void TPlotView::clearBand() {
  removeBandArea();
  band_.reset();
}

void TPlotView::removeBandArea() {
  if (!band_ || !band_->area) return;
  chart_->removeSeries(band_->area);
  delete band_->area;
  band_->area = nullptr;
}

// The band's area, still empty, added to the chart: put there before the
// curves, it is drawn under them.
void TPlotView::addBandArea() {
  if (!band_) return;
  auto* area = new QAreaSeries;
  area->setUpperSeries(new QLineSeries(area));
  area->setLowerSeries(new QLineSeries(area));
  area->setName(band_->title);
  QColor tint = CurvePen(band_->around).color();
  tint.setAlphaF(0.25);
  area->setBrush(tint);
  tint.setAlphaF(0.6);
  area->setPen(QPen(tint, 1));  // its edges, and a visible legend marker
  chart_->addSeries(area);
  area->attachAxis(timeAxis_);
  area->attachAxis(valueAxis());
  band_->area = area;
}

// Sets the band's edges to the rows where both can be plotted.
void TPlotView::fillBand() {
  if (!band_ || !band_->area || !recorder_) return;
  const RecordedTable& recorded = table(band_->table);
  QList<QPointF> upper, lower;
  const std::size_t columns = recorded.values.size();
  if (static_cast<std::size_t>(std::max(band_->low, band_->high)) < columns) {
    const std::vector<double>& lows = recorded.values[band_->low];
    const std::vector<double>& highs = recorded.values[band_->high];
    const std::size_t rows = std::min({recorded.times.size(), lows.size(), highs.size()});
    for (std::size_t row = 0; row < rows; ++row)
      if (plottable(lows[row]) && plottable(highs[row])) {
        upper.append(QPointF(recorded.times[row], highs[row]));
        lower.append(QPointF(recorded.times[row], lows[row]));
      }
  }
  band_->area->upperSeries()->replace(upper);
  band_->area->lowerSeries()->replace(lower);
}

// Takes the curves off the chart, makes `change`, and plots the same columns
// again.
void TPlotView::replot(const std::function<void()>& change) {
  std::vector<std::pair<PlotTable, int>> ticked;
  for (const Curve& curve : curves_)
    ticked.push_back({curve.table, curve.column});
  clearCurves();
  change();
  for (auto [which, column] : ticked)
    addCurve(which, column);
}

QLineSeries* TPlotView::newSegment(Curve& curve) {
  auto* segment = new QLineSeries;
  segment->setName(curve.title);
  segment->setPen(curve.pen);
  chart_->addSeries(segment);
  segment->attachAxis(timeAxis_);
  segment->attachAxis(valueAxis());
  if (!curve.segments.empty())
    for (QLegendMarker* marker : chart_->legend()->markers(segment))
      marker->setVisible(false);
  curve.segments.push_back(segment);
  return segment;
}

bool TPlotView::plottable(double value) const {
  return std::isfinite(value) && (!logScale_->isChecked() || value > 0);
}

// Adds the curve's rows that are not plotted yet, run by run of plottable
// values; a run that follows a left-out value starts a new segment.
void TPlotView::plotNewRows(Curve& curve) {
  const RecordedTable& recorded = table(curve.table);
  if (static_cast<std::size_t>(curve.column) >= recorded.values.size()) return;
  const std::vector<double>& values = recorded.values[curve.column];
  const std::size_t rows = std::min(recorded.times.size(), values.size());
  QList<QPointF> run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    QLineSeries* segment = curve.segments.back();
    if (!curve.segmentOpen && segment->count() > 0) segment = newSegment(curve);
    AppendPoints(segment, run);
    run.clear();
  };
  for (std::size_t row = curve.rowsPlotted; row < rows; ++row) {
    if (plottable(values[row])) {
      run.append(QPointF(recorded.times[row], values[row]));
      continue;
    }
    flush();
    curve.segmentOpen = false;
    curve.leftOut = true;
  }
  const bool endsInRun = !run.isEmpty();
  flush();
  if (endsInRun) curve.segmentOpen = true;
  curve.rowsPlotted = std::max(curve.rowsPlotted, rows);
}

void TPlotView::rowsAppended() {
  rowsPending_ = true;
  if (liveUpdate_->isActive()) return;  // shown when the interval is over
  showNewRows();
  liveUpdate_->start();
}

void TPlotView::showPendingRows() {
  if (!rowsPending_) return;
  showNewRows();
  liveUpdate_->start();
}

void TPlotView::showNewRows() {
  rowsPending_ = false;
  if (!recorder_) return;
  for (Curve& curve : curves_)
    plotNewRows(curve);
  fillBand();
  updateAxes();
}

// ---- Axes

namespace {

// Sets a linear axis to [low, high] with ticks at whole multiples of 1, 2 or 5
// times a power of ten, about six of them.
void SetRangeWithRoundTicks(QValueAxis* axis, double low, double high) {
  const double rough = (high - low) / 6;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double fraction = rough / power;
  const double step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
  // Fixed ticks while range and interval change: with dynamic ticks, a range
  // far wider than the old interval would first be laid out with millions of ticks.
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(low, high);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  axis->setTickType(QValueAxis::TicksDynamic);
}

}  // namespace

void TPlotView::setLogScale(bool on) {
  logScale_->setChecked(on);
}

QAbstractAxis* TPlotView::valueAxis() const {
  return logScale_->isChecked() ? static_cast<QAbstractAxis*>(logAxis_) : linearAxis_;
}

// Both value axes stay on the chart, only the chosen one visible; the curves
// are plotted again against it.
void TPlotView::showScale() {
  replot([this] {
    linearAxis_->setVisible(!logScale_->isChecked());
    logAxis_->setVisible(logScale_->isChecked());
    removeBandArea();
    addBandArea();
  });
  fillBand();
  followData_ = true;
  updateAxes();
}

void TPlotView::resetZoom() {
  followData_ = true;
  fitAxes();
}

void TPlotView::updateAxes() {
  valueAxis()->setTitleText(valueAxisTitle());
  if (followData_) fitAxes();
}

// The quantity and the units of the ticked columns, and on a second line
// that values were left out, if they were.
QString TPlotView::valueAxisTitle() const {
  QStringList units;
  bool concentration = false, flux = false, leftOut = false;
  for (const Curve& curve : curves_) {
    QString unit = BareUnit(table(curve.table).columns[curve.column].unit);
    if (!unit.isEmpty() && !units.contains(unit)) units.append(unit);
    (curve.table == PlotTable::Concentration ? concentration : flux) = true;
    leftOut = leftOut || curve.leftOut;
  }
  QString title = concentration && flux ? ""
                  : concentration       ? "concentration "
                  : flux                ? "mass flux "
                                        : "";
  if (!units.isEmpty()) title += "(" + units.join(", ") + ")";
  if (leftOut)
    title += logScale_->isChecked() ? "<br>log scale: values \u2264 0 left out"
                                    : "<br>infinite or undefined values left out";
  return title;
}

// Sets the axes to the extent of the plotted points: the times exactly, the
// values with a margin on the linear axis and in whole decades on the logarithmic one.
void TPlotView::fitAxes() {
  double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin;
  double yMin = xMin, yMax = -xMin;
  auto take = [&](const QLineSeries* series) {
    for (const QPointF& point : series->points()) {
      xMin = std::min(xMin, point.x());
      xMax = std::max(xMax, point.x());
      yMin = std::min(yMin, point.y());
      yMax = std::max(yMax, point.y());
    }
  };
  for (const Curve& curve : curves_)
    for (const QLineSeries* segment : curve.segments)
      take(segment);
  if (band_ && band_->area) {
    take(band_->area->upperSeries());
    take(band_->area->lowerSeries());
  }
  const bool empty = xMin > xMax;
  if (empty) xMin = 0, xMax = 1;
  if (xMax == xMin) xMax = xMin + 1;
  SetRangeWithRoundTicks(timeAxis_, xMin, xMax);

  if (logScale_->isChecked()) {
    const double low = empty ? 1 : std::pow(10.0, std::floor(std::log10(yMin)));
    const double high = empty ? 10 : std::pow(10.0, std::ceil(std::log10(yMax)));
    logAxis_->setRange(low, high > low ? high : low * 10);
    return;
  }
  if (empty) yMin = 0, yMax = 1;
  // A margin keeps curves off the frame; a constant gets one of its own size.
  const double margin = yMax > yMin ? (yMax - yMin) / 20 : yMin == 0 ? 1 : std::abs(yMin) / 10;
  SetRangeWithRoundTicks(linearAxis_, yMin - margin, yMax + margin);
}

// ---- Saving and printing

void TPlotView::setSaveLocation(const QString& folder, const QString& baseName) {
  saveFolder_ = folder;
  saveBaseName_ = baseName;
}

// Draws the chart as shown, as large as fits in `area` and centred in it.
void TPlotView::renderChart(QPainter& painter, const QRectF& area) {
  const QRect shown = view_->viewport()->rect();
  QRectF target(QPointF(0, 0), QSizeF(shown.size()).scaled(area.size(), Qt::KeepAspectRatio));
  target.moveCenter(area.center());
  painter.setRenderHint(QPainter::Antialiasing);
  view_->render(&painter, target, shown);
}

bool TPlotView::report(const QString& error) {
  prompts_.showError(S(error));
  return false;
}

namespace {

// Writes `bytes` through a temporary file renamed over `path`, so that a
// failed write leaves an existing file whole.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  error = CannotWrite(path, file.errorString());
  return false;
}

}  // namespace

bool TPlotView::savePng(const QString& path) {
  // Twice the screen size, so that the picture stays sharp in documents.
  const QSize size = view_->viewport()->size();
  QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderChart(painter, QRectF(QPointF(0, 0), size));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  QString error;
  return WriteBytes(path, bytes, error) || report(error);
}

bool TPlotView::saveSvg(const QString& path) {
  const QSize size = view_->viewport()->size();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(windowTitle().isEmpty() ? "Corvane plot" : windowTitle());
  ClippingSvgDevice clipped(svg);  // the zoomed curves cut to the plot area
  QPainter painter(&clipped);
  renderChart(painter, QRectF(QPointF(0, 0), size));
  painter.end();
  QString error;
  return WriteBytes(path, bytes, error) || report(error);
}

// The plot as large as fits on the page, centred.
bool TPlotView::printOn(QPagedPaintDevice& page) {
  QPainter painter;
  if (!painter.begin(&page)) return false;
  renderChart(painter, QRectF(painter.viewport()));
  return painter.end();
}

// What Print... makes when the user prints to a PDF file, written as the
// pictures are, so that a failed write leaves an existing file whole.
bool TPlotView::printToPdf(const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setTitle(saveBaseName_);
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  if (!printOn(pdf)) return report(CannotWrite(path, "the PDF could not be made"));
  buffer.close();
  QString error;
  return WriteBytes(path, bytes, error) || report(error);
}

void TPlotView::printWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(saveBaseName_);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("Print Plot");
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printOn(printer)) report("The plot could not be printed: the printer did not start.");
}

void TPlotView::saveWithDialog(const QString& title, const QString& suffix, const QString& filter,
                               bool (TPlotView::*save)(const QString&)) {
  QFileDialog dialog(this, title, QDir(saveFolder_).filePath(saveBaseName_ + suffix), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix.mid(1));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  if ((this->*save)(path)) saveFolder_ = QFileInfo(path).absolutePath();
}

}  // namespace corvane
