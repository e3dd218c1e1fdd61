#pragma once

// A fit's sampled posterior in the fit window: how it was sampled and its
// acceptance, its warnings, per sampled quantity the mean, median, 95 %
// credible limits and the chain's diagnostics, and the pairs plot.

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

  void showPosterior(const FitModel& model, const PosteriorResult& posterior);

 private:
  QWidget* newSummaryBox();
  void showSummary(const PosteriorResult& posterior);
  void showTable(const FitModel& model, const PosteriorResult& posterior);
  void showPairsPlot(const FitModel& model, const PosteriorResult& posterior);

  QLabel* summary_;
  QLabel* warnings_;
  QTableWidget* table_;
  TPairsPlotView* pairs_;
};

}  // namespace corvane
