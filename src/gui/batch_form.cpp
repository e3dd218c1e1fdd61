#include "gui/batch_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/number_format.h"
#include "common/parallel_for.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/monospace_font.h"
#include "gui/qt_text.h"
#include "run/run_commands.h"
#include "shell/prompts.h"

namespace corvane {

TBatchForm::TBatchForm(std::vector<std::filesystem::path> files, BatchSettings settings,
                       Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      files_(std::move(files)),
      settings_(std::move(settings)),
      prompts_(prompts),
      job_(new BackgroundJob(this)),
      opened_(files_.size(), false) {
  setObjectName("TBatchForm");
  setWindowTitle(settings_.solving.solver == Solver::kBdf ? "Run batch (stiff solver)"
                                                          : "Run batch");
  const int cores = ProcessorCount();
  settings_.jobs = cores;
  settings_.jobLimit = &jobLimit_;

  heading_ = new QLabel(this);
  heading_->setObjectName("Heading");
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  Label3_ = new QLabel(this);
  Label3_->setObjectName("Label3");
  Label4_ = new QLabel("0", this);
  Label4_->setObjectName("Label4");
  auto* fields = new QFormLayout;
  fields->addRow("Simulation period", Label3_);
  fields->addRow("Current time:", Label4_);
  if (cores > 1) {
    jobs_ = new QSpinBox(this);
    jobs_->setObjectName("JobsSpin");
    jobs_->setRange(1, cores);
    jobs_->setValue(1);
    jobs_->setToolTip(
        "Models of the batch that run side by side; a change applies from the "
        "next model that starts. The results are the same.");
    connect(jobs_, &QSpinBox::valueChanged, this, [this](int jobs) { jobLimit_ = jobs; });
    auto* jobsRow = new QHBoxLayout;
    jobsRow->addWidget(new QLabel("Run", this));
    jobsRow->addWidget(jobs_);
    jobsRow->addWidget(new QLabel("models at once", this));
    jobsRow->addStretch();
    fields->addRow(jobsRow);
  }

  statusList_ = new QListWidget(this);
  statusList_->setObjectName("StatusList");
  statusList_->setFont(MonospaceFont());
  for (const std::filesystem::path& file : files_)
    statusList_->addItem(Q(PadFileName(file.filename().string())));
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setRange(0, static_cast<int>(files_.size()));
  ProgressBar1_->setFormat("%v of %m files");
  ProgressBar1_->setValue(0);
  StopButton_ = Button("StopButton", "Stop", "Stop simulation", this);
  connect(StopButton_, &QPushButton::clicked, this, &TBatchForm::stopClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(StopButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addLayout(fields);
  layout->addWidget(statusList_, 1);
  layout->addWidget(ProgressBar1_);
  layout->addLayout(buttons);
  const int listWidth = statusList_->fontMetrics().horizontalAdvance(QString(62, 'x'));
  resize(std::max(460, listWidth), 420);
  CentreOnScreen(this);
}

void TBatchForm::runModal() {
  startBatch();
  exec();
}

void TBatchForm::startBatch() {
  running_ = true;
  BatchProgress progress;
  progress.started = [this](int index, const std::string&) {
    job_->post([this, index] { fileStarted(index); });
  };
  progress.runStarted = [this](int index, double duration) {
    job_->post([this, index, duration] { runStarted(index, duration); });
  };
  progress.running = [this](int index, const RunProgress& run) {
    job_->post([this, index, run] { showRun(index, run); });
  };
  progress.ran = [this](int index, const OutputTables& tables) {
    job_->post([this, index, tables]() mutable {
      if (tablesOf_ && *tablesOf_ > index) return;
      tablesOf_ = index;
      lastTables_ = std::move(tables);
    });
  };
  progress.finished = [this](int index, const std::string& result) {
    job_->post([this, index, result = Q(result)] { fileFinished(index, result); });
  };
  connect(job_, &BackgroundJob::finished, this, &TBatchForm::batchFinished);
  job_->start([this, progress](const std::atomic<bool>& stop) {
    BatchSummary summary = RunBatch(files_, settings_, stop, progress);
    job_->post([this, summary = std::move(summary)]() mutable { summary_ = std::move(summary); });
  });
}

void TBatchForm::fileStarted(int index) {
  shownFile_ = index;
  heading_->setText(QString("Running file %1 of %2 (%3)")
                        .arg(index + 1)
                        .arg(files_.size())
                        .arg(Q(files_[index].filename().string())));
  Label3_->clear();
  Label4_->setText("0");
  statusList_->item(index)->setText(Q(PadFileName(files_[index].filename().string())) +
                                    " (running)");
  statusList_->scrollToItem(statusList_->item(index));
}

void TBatchForm::runStarted(int index, double duration) {
  opened_[index] = true;
  if (index == shownFile_) Label3_->setText(Q(FormatGeneral(duration, 6, 2)));
}

void TBatchForm::showRun(int index, const RunProgress& run) {
  if (index != shownFile_) return;
  // At most ten times a second: drawing costs the runs less.
  if (run.point < run.points && lastShown_.isValid() && lastShown_.elapsed() < 100) return;
  lastShown_.start();
  Label4_->setText(Q(FormatFixed(run.reached, 6, 1)));
}

void TBatchForm::fileFinished(int index, const QString& result) {
  if (result != kInvalidModelFile && result != kOpenFileError) opened_[index] = true;
  statusList_->item(index)->setText(Q(PadFileName(files_[index].filename().string())) + result);
  ProgressBar1_->setValue(++filesDone_);
}

void TBatchForm::batchFinished() {
  running_ = false;
  if (!job_->failure().isEmpty()) {
    // The report lists what the list shows: the results so far.
    summary_.interrupted = true;
    summary_.entries.clear();
    for (int k = 0; k < statusList_->count(); ++k)
      summary_.entries.push_back(S(statusList_->item(k)->text()));
    const QString message = "The batch ended by an error: " + job_->failure() + ".";
    heading_->setText(message);
    prompts_.showError(S(message));
  }
  // The rows of a file that was stopped stay unfinished in the list.
  for (std::size_t k = 0; k < summary_.entries.size(); ++k)
    statusList_->item(static_cast<int>(k))->setText(Q(summary_.entries[k]));
  accept();
}

std::optional<std::filesystem::path> TBatchForm::lastOpened() const {
  for (int k = static_cast<int>(files_.size()) - 1; k >= 0; --k)
    if (opened_[k]) return files_[k];
  return std::nullopt;
}

void TBatchForm::stopClick() {
  if (!running_) return;
  QApplication::beep();
  if (prompts_.confirm(kStopQuestion)) job_->requestStop();
}

// Escape and the window's close box ask to stop the batch.
void TBatchForm::reject() {
  if (running_) stopClick();
}

}  // namespace corvane
