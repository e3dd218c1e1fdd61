#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>

#include "compiler/model_records.h"
#include "engine/run_control.h"
#include "engine/run_loop.h"
#include "output/output_row.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace corvane {

class Prompts;

// The status window of a run. The model runs on a thread of its own while the
// window shows the period, the current time, the progress, the time spent and
// the time left, so the window stays responsive and Stop answers at once; each
// output row reaches the window's thread, in order, through rowWritten.
class TSimuForm : public QDialog {
  Q_OBJECT

 public:
  // `model` is run from its initial state and holds the state the run left
  // afterwards; it must not be touched while the window shows.
  TSimuForm(CompiledModel& model, SolverChoice solver, Prompts& prompts,
            QWidget* parent = nullptr);
  ~TSimuForm() override;

  // Starts the run and shows the window until the user closes it after the end.
  void runModal();

  const RunResult& result() const { return result_; }

 signals:
  // A row of the run, in the window's thread; its values are valid during the call.
  void rowWritten(const corvane::OutputRow& row);

 protected:
  void reject() override;

 private:
  void startRun();
  void showProgress(const RunProgress& progress);
  void showTimes();
  void runFinished();
  void stopClick();

  CompiledModel& model_;
  SolverChoice solver_;
  Prompts& prompts_;
  std::atomic<bool> stop_{false};
  RunResult result_;
  bool running_ = false;
  double fraction_ = 0;  // share of the run done, for the time left
  QElapsedTimer elapsed_;
  QElapsedTimer lastShown_;  // when the time and progress were last drawn
  QThread* thread_ = nullptr;
  QTimer* clock_;
  QLabel* Label3_;
  QLabel* Label4_;
  QLabel* Label5_;
  QLabel* Panel6_;
  QLabel* times_;
  QProgressBar* ProgressBar1_;
  QPushButton* OKButton_;
  QPushButton* StopButton_;
};

}  // namespace corvane
