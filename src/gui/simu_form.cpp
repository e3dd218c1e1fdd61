/*
 * Shows the status of one simulation and runs it on a BackgroundJob worker. The worker calls
 * ExecuteRun on a copy of the request, with an extra row receiver and wrapped start and progress
 * callbacks. Each of these hands its data to the window's thread through job_->post, and only that
 * thread touches the widgets. A 500 ms timer redraws the elapsed and remaining time while the run
 * lasts. When the job finishes, runFinished reports any failure and turns the Stop button back
 * into OK.
 */
#include "gui/simu_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "common/clock_text.h"
#include "common/number_format.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/qt_text.h"
#include "run/run_commands.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

// This is shown while the run lasts; " Done!" is appended when it ends.
inline constexpr const char* kCalculating = "Calculating ...";

// Hands each row of the run, copied, to the window's thread.
class QueuedRows : public RowReceiver {
 public:
  QueuedRows(BackgroundJob& job, TSimuForm* form) : job_(job), form_(form) {}
  // Receive runs on the worker thread. The posted call runs later, so it owns its own copies of
  // the values rather than the row's storage.
  void Receive(const OutputRow& row) override {
    job_.post(
        [form = form_, t = row.t,
         concentration = std::vector<double>(row.concentration.begin(), row.concentration.end()),
         flux = std::vector<double>(row.flux.begin(), row.flux.end())] {
          emit form->rowWritten(OutputRow{t, concentration, flux});
        });
  }

 private:
  BackgroundJob& job_;
  TSimuForm* form_;
};

}  // namespace

TSimuForm::TSimuForm(RunRequest request, double duration, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      prompts_(prompts),
      job_(new BackgroundJob(this)) {
  setObjectName("TSimuForm");
  setWindowTitle("Simulation Status");
  Label3_ = new QLabel(Q(FormatGeneral(duration, 6, 2) + " h"), this);
  Label3_->setObjectName("Label3");
  solver_ = new QLabel(this);
  solver_->setObjectName("Label_solver");
  Label4_ = new QLabel("0 h", this);
  Label4_->setObjectName("Label4");
  Label5_ = new QLabel(kCalculating, this);
  Label5_->setObjectName("Label5");
  Panel6_ = new QLabel(this);
  Panel6_->setObjectName("Panel6");
  Panel6_->setFrameShape(QFrame::StyledPanel);
  // One text line of height keeps the panel from collapsing while it is empty.
  Panel6_->setMinimumHeight(Panel6_->fontMetrics().height() + 8);
  times_ = new QLabel(this);
  times_->setObjectName("Label_times");
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  OKButton_ = Button("OKButton", "OK", "", this);
  StopButton_ = Button("StopButton", "Stop", "Stop simulation", this);
  connect(OKButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(StopButton_, &QPushButton::clicked, this, &TSimuForm::stopClick);

  auto* fields = new QFormLayout;
  fields->addRow("Simulation period:", Label3_);
  fields->addRow("Solver:", solver_);
  fields->addRow("Current time:", Label4_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton_);
  buttons->addWidget(StopButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Label5_);
  layout->addWidget(ProgressBar1_);
  layout->addWidget(times_);
  layout->addWidget(Panel6_);
  layout->addLayout(buttons);
  setMinimumWidth(420);
  CentreOnScreen(this);

  clock_ = new QTimer(this);
  clock_->setInterval(500);
  connect(clock_, &QTimer::timeout, this, &TSimuForm::showTimes);
}

void TSimuForm::runModal() {
  startRun();
  exec();
}

// OK stays disabled until runFinished, so the window cannot be accepted in the middle of a run.
void TSimuForm::startRun() {
  OKButton_->setEnabled(false);
  StopButton_->setEnabled(true);
  running_ = true;
  elapsed_.start();
  clock_->start();
  showTimes();
  // UniqueConnection keeps a repeated startRun from connecting runFinished twice, which would make
  // it run twice for each finish.
  connect(job_, &BackgroundJob::finished, this, &TSimuForm::runFinished, Qt::UniqueConnection);
  job_->start([this](const std::atomic<bool>& stop) {
    // `rows` lives only on the worker's stack for the length of ExecuteRun. The copy of the
    // request leaves request_ unchanged for a later run.
    QueuedRows rows(*job_, this);
    RunRequest request = request_;
    request.receivers.push_back(&rows);
    request.started = [this, started = request_.started](const RunStart& start) {
      // The caller's own start callback still runs, and it runs on the worker thread.
      if (started) started(start);
      job_->post([this, name = Q(SolverName(start))] { solver_->setText(name); });
    };
    request.progress = [this](const RunProgress& progress) {
      job_->post([this, progress] { showProgress(progress); });
    };
    RunOutcome outcome = ExecuteRun(request, stop);
    // outcome_ belongs to the window's thread, so the outcome reaches it through post.
    job_->post([this, outcome = std::move(outcome)]() mutable { outcome_ = std::move(outcome); });
  });
}

void TSimuForm::showProgress(const RunProgress& progress) {
  // This is stored even when drawing is skipped, so showTimes always estimates from the latest
  // fraction.
  fraction_ = progress.fraction;
  // At most ten times a second: drawing costs the run less.
  if (progress.point < progress.points && lastShown_.isValid() && lastShown_.elapsed() < 100)
    return;
  lastShown_.start();
  Label4_->setText(Q(FormatFixed(progress.reached, 6, 1) + " h"));
  // The share of the work done, which also moves inside an output interval.
  // Ties go to the even percentage, as the default rounding does.
  ProgressBar1_->setValue(static_cast<int>(std::nearbyint(100.0 * progress.fraction)));
}

void TSimuForm::showTimes() {
  const double seconds = elapsed_.elapsed() / 1000.0;
  QString text = "Elapsed " + Q(ClockText(seconds));
  // The remaining time is extrapolated from the elapsed time: 30 s at fraction 0.25 gives 30 ×
  // 0.75 / 0.25 = 90 s left. The check for fraction_ > 0 avoids dividing by zero.
  if (running_ && fraction_ > 0)
    text += "   ·   about " + Q(ClockText(seconds * (1 - fraction_) / fraction_)) + " left";
  else if (!running_ && outcome_.kind == RunOutcomeKind::kStopped &&
           outcome_.run.reached > outcome_.run.t)
    text += "   ·   stopped at " + Q(FormatFixed(outcome_.run.reached, 6, 1)) +
            " h, before the next output time";
  times_->setText(text);
}

const QString& TSimuForm::failure() const {
  return job_->failure();
}

void TSimuForm::runFinished() {
  running_ = false;
  clock_->stop();
  showTimes();
  // Failures are checked in order: a failure of the job itself, then a numeric failure, then any
  // other outcome that is not ok. A stop by the user is not reported as an error.
  if (!failure().isEmpty()) {
    // The rows so far stay in the tables; the window can run again.
    const QString message = "The run ended by an error: " + failure() + ".";
    Panel6_->setText(message);
    prompts_.showError(S(message));
  } else if (outcome_.kind == RunOutcomeKind::kNumericFailure) {
    Panel6_->setText(Q(outcome_.status.text()));
    // The integrator's own reason, for whoever wants to know more.
    Panel6_->setToolTip(Q(outcome_.run.failure));
    prompts_.showError(outcome_.status.text());
  } else if (!outcome_.ok() && outcome_.kind != RunOutcomeKind::kStopped) {
    Panel6_->setText(Q(outcome_.status.text()));
    prompts_.showError(outcome_.status.text());
  }
  if (outcome_.kind == RunOutcomeKind::kStopped) {
    // The rows, and the state the run leaves, end at the last output time.
    Label4_->setText(Q(FormatFixed(outcome_.run.t, 6, 1) + " h"));
    Panel6_->setText(kStoppedByUser);
  } else if (failure().isEmpty())
    Label5_->setText(QString(kCalculating) + " Done!");
  StopButton_->setEnabled(false);
  OKButton_->setEnabled(true);
  // OK becomes the default and takes focus, so Enter closes the window.
  OKButton_->setDefault(true);
  OKButton_->setFocus();
}

void TSimuForm::stopClick() {
  if (!running_) return;
  QApplication::beep();
  // This only asks the worker to stop. runFinished follows once ExecuteRun returns.
  if (prompts_.confirm(kStopQuestion)) job_->requestStop();
}

// Escape and the window's close box ask to stop a run that goes on; after the
// end they close the window as OK does.
void TSimuForm::reject() {
  if (running_)
    stopClick();
  else
    QDialog::reject();
}

}  // namespace corvane
