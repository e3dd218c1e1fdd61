#pragma once

// A fit's sampled posterior in the fit window: how it was sampled and its
// acceptance, its warnings, and per sampled quantity the mean, median, 95 %
// credible limits and the chain's diagnostics; beside it, in a tab of its
// own where it has room to be read, the pairs plot.

#include <QWidget>

#include "fit/fit_model.h"
#include "fit/posterior.h"

class QLabel;
class QTableWidget;

namespace corvane {

class Prompts;
class TPairsPlotView;

class TPosteriorPage : public QWidget {
  Q_OBJECT

 public:
  // Failed saves and prints of the pairs plot are reported through `prompts`.
  explicit TPosteriorPage(Prompts& prompts, QWidget* parent = nullptr);

  // `posterior` has samples.
  void showPosterior(const FitModel& model, const PosteriorResult& posterior);
  // The pairs plot, for the window to show as a page of its own.
  TPairsPlotView* pairsPlot() const { return pairs_; }

 private:
  void showSummary(const PosteriorResult& posterior);
  void showTable(const FitModel& model, const PosteriorResult& posterior);
  void showPairsPlot(const FitModel& model, const PosteriorResult& posterior);

  QLabel* summary_;
  QLabel* warnings_;
  QTableWidget* table_;
  TPairsPlotView* pairs_;
};

}  // namespace corvane
