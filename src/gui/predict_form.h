#pragma once

// The fit window's "Predict a room...": the fit carried into a target model
// (a room holding the fitted material) without a hand-written description.
// The user picks the target, maps each fitted parameter onto one of its
// inputs, and sets the draws, the seed and the output folder. Run writes the
// fit's files into the folder's "fit" subfolder, the prediction's description
// beside it (which `corvane-cli predict` runs again) and runs the draws here
// on a worker thread, with progress and a Stop that a second Run resumes
// from. Then each summarised column's median is plotted over time with its
// 2.5-97.5 % and 25-75 % bands.

#include <QDialog>
#include <QElapsedTimer>
#include <filesystem>
#include <optional>

#include "fit/fit.h"
#include "fit/posterior.h"
#include "gui/background_job.h"
#include "output/series_recorder.h"
#include "predict/prediction_description.h"
#include "sweep/local_sweep.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace corvane {

class Prompts;
class TParameterMapTable;
class TPlotView;

// The files the window's program uses: the row labels by which the
// description names inputs, and the corvane-cli the plan's jobs.txt names.
struct PredictWindowSettings {
  std::filesystem::path labelSet;
  std::filesystem::path cli;
};

// The fit to predict from: its model, its result and, when one was sampled,
// its posterior (else null).
struct PredictedFit {
  const FitModel& model;
  const FitResult& result;
  const PosteriorResult* posterior = nullptr;
};

class TPredictForm : public QDialog {
  Q_OBJECT

 public:
  inline static const char* const kFitFolderName = "fit";

  TPredictForm(PredictedFit fit, PredictWindowSettings settings, Prompts& prompts,
               QWidget* parent = nullptr);

  bool running() const { return job_->running(); }
  const LocalSweepOutcome& outcome() const { return outcome_; }
  // The description the last Run wrote.
  const std::filesystem::path& descriptionFile() const { return descriptionFile_; }
  // Plots the summarised column at `index` (of the last gathered results).
  void showColumn(int index);

 protected:
  void reject() override;

 private:
  QWidget* newSettingsBox();
  void chooseTarget();
  void chooseFolder();
  std::optional<PredictionDescription> description();
  bool drawsFromPosterior() const;
  std::string descriptionText(const PredictionDescription& description,
                              const std::filesystem::path& file) const;
  bool openTarget(const std::filesystem::path& file, const std::string& failure,
                  ModelDocument& labelled, ModelDocument& target);
  bool checkTarget(const PredictionDescription& description, ModelDocument& labelled);
  bool folderIsFree(const std::filesystem::path& folder);
  bool writeInputs(const PredictionDescription& description);
  void takeBackInputs();
  void runClick();
  void startRun(const ModelDocument& labelled);
  void planned(int draws, int toRun);
  void ran(int done, int toRun);
  void predictionFinished();
  bool showFault();
  void showResults();
  void stopClick();
  void setRunning(bool running);
  void showStatus(const QString& text);

  PredictedFit fit_;
  PredictWindowSettings settings_;
  Prompts& prompts_;
  BackgroundJob* job_;
  std::filesystem::path target_;
  std::filesystem::path descriptionFile_;
  std::filesystem::path resumable_;  // the folder of a run this window stopped
  bool madeFolder_ = false;          // writeInputs() made the output folder
  bool wroteInputs_ = false;         // the running prediction's inputs are this Run's
  std::vector<std::string> unmapped_;
  LocalSweepOutcome outcome_;
  SeriesRecorder shown_;  // the plotted column's median and percentiles
  QElapsedTimer clock_;
  QLineEdit* targetEdit_;
  QPushButton* chooseTarget_;
  TParameterMapTable* maps_;
  QSpinBox* draws_;
  QSpinBox* seed_;
  QComboBox* source_;
  QLineEdit* folder_;
  QPushButton* changeFolder_;
  QProgressBar* progress_;
  QLabel* status_;
  QComboBox* column_;
  TPlotView* plot_;
  QPushButton* run_;
  QPushButton* stopButton_;
};

}  // namespace corvane
