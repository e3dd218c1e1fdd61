#pragma once

// The window's fit to measurements: a fit description run on a worker thread
// with its progress (start, iteration, sum of squares, runs) and a Stop that
// keeps the best estimates so far; then the measured points and the fitted
// curves, the estimates with their 95 % intervals, the correlations and the
// goodness of fit; "Posterior...", which samples the estimates' Bayesian
// posterior on the worker thread (with progress and a Stop that keeps the
// samples so far) and shows it in a tab of its own; "Save results...", which
// writes the command line's files of a fit (and of its posterior) into a
// folder; "Predict a room...", which carries the fit into another model
// (predict_form.h); and "Apply to model", which writes the estimates into
// the model open in the main window.

#include <QDialog>
#include <QElapsedTimer>
#include <filesystem>

#include "fit/fit.h"
#include "fit/posterior.h"
#include "gui/background_job.h"
#include "output/series_recorder.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace corvane {

class Prompts;
class Session;
class TPlotView;
class TPosteriorPage;

class TFitForm : public QDialog {
  Q_OBJECT

 public:
  // `model`: the fit, made from its description; `session`: the open model
  // that "Apply to model" writes into.
  TFitForm(FitModel model, Prompts& prompts, Session& session, QWidget* parent = nullptr);

  // Reads a fit description and makes its fit with the row labels of
  // `labelSet`; a fault names its file (and line).
  static Status Open(const std::filesystem::path& fitFile, const std::filesystem::path& labelSet,
                     FitModel& model);

  bool running() const { return job_->running(); }
  bool hasResult() const { return hasResult_; }
  const FitResult& result() const { return result_; }
  // The posterior sampled from the estimates shown, if any.
  bool hasPosterior() const { return hasPosterior_; }
  const PosteriorResult& posterior() const { return posterior_; }
  // The estimates were written into the open model.
  bool applied() const { return applied_; }

 protected:
  void reject() override;

 private:
  // What the worker thread does: a fit, or the posterior of its estimates.
  enum class Work { kFit, kPosterior };

  QWidget* newDescriptionBox();
  QWidget* newEstimatesPage();
  void showParameters();
  void runClick();
  void beginWork(Work work, int total, const QString& format, const QString& status);
  void showProgress(const FitProgress& progress);
  void fitFinished();
  bool showFailure(const Status& status, const QString& what);
  void showResult();
  void showSummary();
  void showCorrelations();
  void plotCurves();
  void posteriorClick();
  void samplePosterior(const PosteriorSettings& settings);
  void showPosteriorProgress(const PosteriorProgress& progress);
  void posteriorFinished();
  void discardPosterior();
  void jobFinished();
  void stopClick();
  void saveClick();
  void predictClick();
  void applyClick();
  void setRunning(bool running);
  void showStatus(const QString& text);

  const FitModel model_;
  const FitDescription& description_;  // the model's
  Prompts& prompts_;
  Session& session_;
  BackgroundJob* job_;
  FitResult result_;
  Status fitStatus_ = Status::Ok();
  bool hasResult_ = false;
  bool applied_ = false;
  Work work_ = Work::kFit;
  PosteriorSettings posteriorSettings_;  // the description's, then the last ones used
  PosteriorResult posterior_;
  Status posteriorStatus_ = Status::Ok();
  bool hasPosterior_ = false;
  SeriesRecorder shown_;  // the measured and fitted series
  QElapsedTimer clock_;
  QProgressBar* progress_;
  QLabel* status_;
  QTableWidget* parameters_;
  QLabel* summary_;
  QLabel* warnings_;
  QTableWidget* correlations_;
  TPlotView* plot_;
  QTabWidget* results_;
  TPosteriorPage* posteriorPage_;
  QPushButton* run_;
  QPushButton* stopButton_;
  QPushButton* posteriorButton_;
  QPushButton* save_;
  QPushButton* predict_;
  QPushButton* apply_;
};

}  // namespace corvane
