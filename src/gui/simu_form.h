#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "gui/background_job.h"
#include "output/output_row.h"
#include "run/run_request.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace corvane {

class Prompts;

// The status window of a run. The model runs on a thread of its own while the
// window shows the period, the solver, the current time (the time the
// integration has reached, also between output times), the progress, the time
// spent and the time left, so the window stays responsive; Stop acts between
// two steps of the integrator. Each output row reaches the window's thread, in
// order, through rowWritten. A run that ends by an exception (out of memory)
// shows why; the rows so far stay.
class TSimuForm : public QDialog {
  Q_OBJECT

 public:
  // Runs the request (its receivers and progress are joined by the window's);
  // `duration` is the simulation period, in hours, shown from the start.
  TSimuForm(RunRequest request, double duration, Prompts& prompts, QWidget* parent = nullptr);

  // Starts the run and shows the window until the user closes it after the end.
  void runModal();

  // How the run ended; `failure` is set when it ended by an exception.
  const RunOutcome& outcome() const { return outcome_; }
  const QString& failure() const;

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

  RunRequest request_;
  Prompts& prompts_;
  RunOutcome outcome_;
  BackgroundJob* job_;
  bool running_ = false;
  double fraction_ = 0;  // share of the run done, for the time left
  QElapsedTimer elapsed_;
  QElapsedTimer lastShown_;  // when the time and progress were last drawn
  QTimer* clock_;
  QLabel* Label3_;
  QLabel* solver_;
  QLabel* Label4_;
  QLabel* Label5_;
  QLabel* Panel6_;
  QLabel* times_;
  QProgressBar* ProgressBar1_;
  QPushButton* OKButton_;
  QPushButton* StopButton_;
};

}  // namespace corvane
