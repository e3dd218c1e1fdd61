#pragma once

// The window's parameter sweep: a sweep description run on this machine (its
// variants N at once, with a progress bar over the variants and the time
// left), then, for a chosen summarised column, its median and 5-95 % band
// plotted over time and the inputs that drive it. The results stay in the
// sweep's folder, as `corvane-cli sweep run` leaves them, and a second Run
// resumes.

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <filesystem>
#include <functional>

#include "gui/background_job.h"
#include "output/series_recorder.h"
#include "sweep/local_sweep.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace corvane {

class Prompts;
class TPlotView;
class TSensitivityView;

// How a sweep is run on this machine: RunLocalSweep, or a caller's own
// around it (a test's, to see the window through a failure).
using LocalSweepRunner =
    std::function<LocalSweepOutcome(const LocalSweepSettings&, const ModelDocument&,
                                    const std::atomic<bool>&, const LocalSweepProgress&)>;

struct SweepWindowSettings {
  std::filesystem::path labelSet;  // the row labels by which the sweep names inputs
  std::filesystem::path cli;       // the corvane-cli that the plan's jobs.txt names
  LocalSweepRunner runner = RunLocalSweep;
};

class TSweepForm : public QDialog {
  Q_OBJECT

 public:
  TSweepForm(std::filesystem::path sweepFile, SweepWindowSettings settings, Prompts& prompts,
             QWidget* parent = nullptr);

  // The folder the results go to: beside the sweep file, named after it.
  static std::filesystem::path DefaultFolder(const std::filesystem::path& sweepFile);

  bool running() const { return job_->running(); }
  const LocalSweepOutcome& outcome() const { return outcome_; }
  // Plots the summarised column at `index` (of the last gathered results).
  void showColumn(int index);

 protected:
  void reject() override;

 private:
  QWidget* newSettingsBox();
  void chooseFolder();
  void runClick();
  void planning(int made, int variants);
  void planned(int variants, int toRun);
  void ran(int done, int toRun);
  void sweepFinished();
  void showResults();
  void stopClick();
  void setRunning(bool running);
  void showStatus(const QString& text);

  std::filesystem::path sweepFile_;
  SweepWindowSettings settings_;
  Prompts& prompts_;
  BackgroundJob* job_;
  LocalSweepOutcome outcome_;
  SeriesRecorder shown_;  // the plotted column's median and percentiles
  QElapsedTimer clock_;
  QLineEdit* folder_;
  QPushButton* changeFolder_;
  QSpinBox* jobs_;
  QProgressBar* progress_;
  QLabel* status_;
  QComboBox* column_;
  TPlotView* plot_;
  TSensitivityView* sensitivity_;
  QTabWidget* results_;
  QPushButton* run_;
  QPushButton* stopButton_;
};

}  // namespace corvane
