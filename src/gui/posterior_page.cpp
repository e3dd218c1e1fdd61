/*
 * Fills one page from a sampled posterior. A summary label says how the chains were sampled, a red
 * warnings label appears only when the result carries warnings, and a table has a row per summary
 * entry. An SVG pairs plot goes to a view the page owns but leaves out of its layout, so that the
 * window can place it through pairsPlot(). Each show step overwrites its own widgets, so a second
 * showPosterior call replaces the first posterior entirely.
 */
#include "gui/posterior_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/number_format.h"
#include "fit/pairs_plot.h"
#include "gui/pairs_plot_view.h"
#include "gui/qt_text.h"
#include "gui/table_cells.h"

namespace corvane {
namespace {

// The table's column indices, in the order of kSummaryHeaders; a column added to one must go into
// the other at the same place.
enum SummaryColumn { kName, kUnit, kMean, kMedian, kLow, kHigh, kTime, kEffective, kRHat };
const QStringList kSummaryHeaders = {"Quantity",
                                     "Unit",
                                     "Mean",
                                     "Median",
                                     "2.5 %",
                                     "97.5 %",
                                     "Autocorr. time (steps)",
                                     "Effective samples",
                                     "Split R-hat"};

// The same red as the warnings label's style sheet, for diagnostics past their limits.
const QColor kWarningColour("#a40000");

// The caller formats `text` before this check, but the text is dropped for a NaN or infinite value
// and "n.a." is shown instead; `suspect` turns the text red.
QTableWidgetItem* NumberCell(double value, const std::string& text, bool suspect = false) {
  QTableWidgetItem* item = ReadOnlyCell(std::isfinite(value) ? Q(text) : QString("n.a."));
  if (suspect) item->setForeground(kWarningColour);
  return item;
}

}  // namespace

TPosteriorPage::TPosteriorPage(Prompts& prompts, QWidget* parent) : QWidget(parent) {
  summary_ = new QLabel(this);
  summary_->setObjectName("PosteriorSummary");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_ = new QLabel(this);
  warnings_->setObjectName("PosteriorWarnings");
  warnings_->setWordWrap(true);
  warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_->setStyleSheet("color: #a40000;");
  // Hidden until showSummary finds a warning.
  warnings_->hide();
  table_ = NewResultTable("PosteriorTable", this);
  table_->setColumnCount(kSummaryHeaders.size());
  table_->setHorizontalHeaderLabels(kSummaryHeaders);
  table_->verticalHeader()->hide();
  // A child of the page but never added to the layout below: the window shows it through
  // pairsPlot().
  pairs_ = new TPairsPlotView(prompts, this);
  pairs_->setObjectName("PairsPlot");
  pairs_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(warnings_);
  // The table takes stretch factor 1, so it gets the height the two labels leave.
  layout->addWidget(table_, 1);
}

void TPosteriorPage::showPosterior(const FitModel& model, const PosteriorResult& posterior) {
  showSummary(posterior);
  showTable(model, posterior);
  showPairsPlot(model, posterior);
}

void TPosteriorPage::showSummary(const PosteriorResult& p) {
  const QString steps =
      p.stopped
          ? QString("%1 of %2 steps (stopped)").arg(CountText(p.steps), CountText(p.stepsAsked))
          : QString("%1 steps").arg(CountText(p.steps));
  summary_->setText(QString("%1 walkers, %2, burn-in %3, %4: %5 samples from %6 runs of the "
                            "model. Acceptance %7. Limits: the 2.5 % and 97.5 % "
                            "quantiles of the samples, a 95 % credible interval.")
                        .arg(CountText(p.walkers), steps, CountText(p.burnIn),
                             p.thin == 1 ? QString("every step kept")
                                         : QString("one step in %1 kept").arg(p.thin),
                             CountText(static_cast<long long>(p.sampleCount())), CountText(p.runs),
                             Q(FormatFixed(p.diagnostics.acceptance, 3, 2))));
  // One warning per line; an empty list hides the label, so no empty red line takes space.
  QStringList warnings;
  for (const std::string& warning : p.warnings)
    warnings << "Warning: " + Q(warning);
  warnings_->setText(warnings.join('\n'));
  warnings_->setVisible(!warnings.isEmpty());
}

// A row per sampled quantity, in the units of the estimates table; the
// diagnostics that fail their limits in red.
void TPosteriorPage::showTable(const FitModel& model, const PosteriorResult& p) {
  const ChainDiagnostics& d = p.diagnostics;
  table_->clearContents();  // no diagnostics of an earlier posterior stay
  table_->setRowCount(static_cast<int>(p.summary.size()));
  for (int k = 0; k < static_cast<int>(p.summary.size()); ++k) {
    const PosteriorSummary& s = p.summary[k];
    // The first parameterCount() summary rows are the model's parameters in order; any row past
    // them is shown in the unit of the residuals, with a tooltip.
    const bool parameter = k < model.parameterCount();
    QTableWidgetItem* unit =
        ReadOnlyCell(parameter ? Q(model.parameterUnit(k)) : "of the residuals", Qt::AlignLeft);
    if (!parameter)
      unit->setToolTip(
          "The weighted residuals' unit: the measured unit where the "
          "measurement files' weights are 1");
    table_->setItem(k, kName, ReadOnlyCell(Q(s.name), Qt::AlignLeft));
    table_->setItem(k, kUnit, unit);
    table_->setItem(k, kMean, NumberCell(s.mean, FormatGeneral(s.mean, 6, 2)));
    table_->setItem(k, kMedian, NumberCell(s.median, FormatGeneral(s.median, 6, 2)));
    table_->setItem(k, kLow, NumberCell(s.low, FormatGeneral(s.low, 4, 2)));
    table_->setItem(k, kHigh, NumberCell(s.high, FormatGeneral(s.high, 4, 2)));
    // The later rows keep empty diagnostic cells, since clearContents blanked them.
    // effectiveSamples and splitRHat are indexed by the same k, so they must be at least as long
    // as autocorrelationTime.
    if (k >= static_cast<int>(d.autocorrelationTime.size())) continue;
    const double time = d.autocorrelationTime[k], effective = d.effectiveSamples[k],
                 rHat = d.splitRHat[k];
    // Red when the chain has fewer steps than kLeastAutocorrelationTimes times the autocorrelation
    // time: with a limit of 50 and a time of 30, fewer than 1500 steps.
    table_->setItem(
        k, kTime,
        NumberCell(time, FormatGeneral(time, 3, 2), d.steps < kLeastAutocorrelationTimes * time));
    table_->setItem(
        k, kEffective,
        NumberCell(effective, FormatFixed(effective, 9, 0), effective < kLeastEffectiveSamples));
    // A NaN R-hat compares false with the limit, so it is never red, and it shows as "n.a.".
    table_->setItem(k, kRHat, NumberCell(rHat, FormatFixed(rHat, 4, 3), rHat > kLargestRHat));
  }
  // Sized after every row is filled, so each column fits its longest text.
  table_->resizeColumnsToContents();
}

void TPosteriorPage::showPairsPlot(const FitModel& model, const PosteriorResult& p) {
  const FitDescription& description = model.description();
  // Saving defaults to the fit description's folder and to the model file's stem plus " pairs".
  pairs_->setSaveLocation(Q(description.file.parent_path().string()),
                          Q(description.model.stem().string() + " pairs"));
  pairs_->setDrawing(QByteArray::fromStdString(PairsPlotSvg(model, p)),
                     "Corvane posterior of " + Q(description.file.filename().string()));
}

}  // namespace corvane
