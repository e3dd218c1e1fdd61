#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

#include "batch/batch_runner.h"
#include "gui/background_job.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace corvane {

class Prompts;

// The status window of a batch. The batch runner works on a thread of its own
// while the window shows the file being run ("Running file k of n (name)"),
// its simulation period and current time, the status list with each file's
// result as it comes, and Stop. On a machine with more than one core it offers
// how many models run at once; the change applies from the next model that
// starts. The window closes itself when the batch has ended; a batch that
// ends by an exception says why first, and its report lists the files so far.
class TBatchForm : public QDialog {
  Q_OBJECT

 public:
  // The label set and the solver come from `settings`; the window sets how many
  // models run at once.
  TBatchForm(std::vector<std::filesystem::path> files, BatchSettings settings, Prompts& prompts,
             QWidget* parent = nullptr);

  // Runs the batch while the window shows.
  void runModal();

  const BatchSummary& summary() const { return summary_; }
  // The last file (in the batch's order) that the batch opened, if any, and
  // the output tables of its run (empty tables when it did not run).
  std::optional<std::filesystem::path> lastOpened() const;
  OutputTables& lastTables() { return lastTables_; }

 protected:
  void reject() override;

 private:
  void startBatch();
  void fileStarted(int index);
  void runStarted(int index, double duration);
  void showRun(int index, const RunProgress& run);
  void fileFinished(int index, const QString& result);
  void batchFinished();
  void stopClick();

  std::vector<std::filesystem::path> files_;
  BatchSettings settings_;
  Prompts& prompts_;
  BackgroundJob* job_;
  std::atomic<int> jobLimit_{1};
  BatchSummary summary_;
  bool running_ = false;
  int shownFile_ = -1;           // the file whose run the labels show
  std::vector<bool> opened_;     // files the batch opened
  std::optional<int> tablesOf_;  // the file of lastTables_
  OutputTables lastTables_;
  int filesDone_ = 0;
  QElapsedTimer lastShown_;
  QLabel* heading_;
  QLabel* Label3_;
  QLabel* Label4_;
  QListWidget* statusList_;
  QProgressBar* ProgressBar1_;
  QSpinBox* jobs_ = nullptr;
  QPushButton* StopButton_;
};

}  // namespace corvane
