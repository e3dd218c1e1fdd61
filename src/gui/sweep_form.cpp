/*
 * Runs a parameter sweep on a BackgroundJob and shows its progress and results. runClick checks
 * the folder and loads the row labels, then gives the runner callbacks that pass their counts
 * through job_->post to planning, planned and ran, which move the progress bar and the status. The
 * runner's outcome is posted back the same way into outcome_, which sweepFinished reads once the
 * job ends. sweepFinished sorts the end into a job failure, a plan fault, a stop, a gather failure
 * or results; showResults fills the column choice. showColumn loads one column's percentiles into
 * the SeriesRecorder that the plot draws.
 */
#include "gui/sweep_form.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/clock_text.h"
#include "common/parallel_for.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/fault_text.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "gui/sensitivity_view.h"
#include "output/full_precision_csv.h"
#include "shell/prompts.h"
#include "shell/row_labels.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStopSweepQuestion =
    "Stop the sweep after the variants that are running? Run it again later to go on where it "
    "stopped.";

}  // namespace

fs::path TSweepForm::DefaultFolder(const fs::path& sweepFile) {
  // stem drops only the last extension, so "room.sweep.toml" gives "room.sweep". The suffix is
  // then cut to "room", and the folder becomes "room sweep" beside the file. A stem that is
  // exactly ".sweep" is not cut, so the name never becomes empty.
  std::string name = sweepFile.stem().string();  // "room.sweep" of "room.sweep.toml"
  const std::string suffix = ".sweep";
  if (name.size() > suffix.size() && name.ends_with(suffix))
    name.resize(name.size() - suffix.size());
  return sweepFile.parent_path() / (name + " sweep");
}

TSweepForm::TSweepForm(fs::path sweepFile, SweepWindowSettings settings, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent),
      sweepFile_(fs::absolute(sweepFile)),
      settings_(std::move(settings)),
      prompts_(prompts),
      job_(new BackgroundJob(this)) {
  setObjectName("TSweepForm");
  setWindowTitle("Parameter Sweep - " + Q(sweepFile_.filename().string()));

  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar");
  // A range of 0 to 1 at value 0 shows an empty bar with the text; runClick later sets a range of
  // 0 to 0 to get the busy indicator.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat("not run yet");
  status_ = new QLabel("Choose where the results go, then Run.", this);
  status_->setObjectName("StatusLabel");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  column_ = new QComboBox(this);
  column_->setObjectName("ColumnChoice");
  column_->setToolTip("The summarised output column to show");
  // Stays disabled until gathered results have more than one column.
  column_->setEnabled(false);
  connect(column_, &QComboBox::activated, this, &TSweepForm::showColumn);
  auto* columnRow = new QHBoxLayout;
  columnRow->addWidget(new QLabel("Column:", this));
  columnRow->addWidget(column_, 1);
  columnRow->addStretch(2);
  plot_ = new TPlotView(prompts_, this);
  plot_->setObjectName("SweepPlot");
  plot_->setModelName(Q(sweepFile_.filename().string()));
  sensitivity_ = new TSensitivityView(this);
  sensitivity_->setObjectName("SweepSensitivity");
  results_ = new QTabWidget(this);
  results_->setObjectName("ResultTabs");
  results_->addTab(plot_, "Median and 5-95 % band over time");
  results_->addTab(sensitivity_, "Which inputs drive it");

  run_ =
      Button("RunButton", "Run", "Plan the variants, run them here and gather their results", this);
  run_->setDefault(true);
  connect(run_, &QPushButton::clicked, this, &TSweepForm::runClick);
  stopButton_ = Button("StopButton", "Stop", "Stop after the variants that are running", this);
  connect(stopButton_, &QPushButton::clicked, this, &TSweepForm::stopClick);
  auto* close = Button("CloseButton", "Close", "", this);
  connect(close, &QPushButton::clicked, this, &TSweepForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run_);
  buttons->addWidget(stopButton_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(newSettingsBox());
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addLayout(columnRow);
  layout->addWidget(results_, 1);
  layout->addLayout(buttons);
  // Starts in the idle state: inputs enabled, Stop disabled.
  setRunning(false);
  resize(960, 680);
  CentreOnScreen(this);
}

QWidget* TSweepForm::newSettingsBox() {
  auto* box = new QWidget(this);
  auto* fields = new QFormLayout(box);
  fields->setContentsMargins(0, 0, 0, 0);
  auto* file = new QLabel(Q(sweepFile_.filename().string()), box);
  file->setObjectName("SweepFile");
  file->setToolTip(Q(sweepFile_.string()));
  fields->addRow("Sweep description:", file);

  folder_ = new QLineEdit(Q(DefaultFolder(sweepFile_).string()), box);
  folder_->setObjectName("FolderEdit");
  folder_->setToolTip(
      "The variants' models and results, samples.csv, summary.csv and sensitivity.csv go here; "
      "a folder with the results of an earlier run of this sweep is resumed");
  changeFolder_ = Button("ChangeFolder", "Change...", "Choose the folder for the results", box);
  connect(changeFolder_, &QPushButton::clicked, this, &TSweepForm::chooseFolder);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(changeFolder_);
  fields->addRow("Results folder:", folderRow);

  jobs_ = new QSpinBox(box);
  jobs_->setObjectName("JobsSpin");
  const int cores = ProcessorCount();
  // From 1 up to the processor count, defaulting to all processors.
  jobs_->setRange(1, cores);
  jobs_->setValue(cores);
  jobs_->setToolTip("Variants run side by side, one per processor at most");
  auto* jobsRow = new QHBoxLayout;
  jobsRow->addWidget(jobs_);
  jobsRow->addWidget(new QLabel(QString("of %1 processors").arg(cores), box));
  jobsRow->addStretch();
  fields->addRow("Variants run at once:", jobsRow);
  return box;
}

void TSweepForm::chooseFolder() {
  // The chooser opens at the parent of the typed folder, so it works even when the folder does not
  // exist yet.
  const fs::path start = fs::path(S(folder_->text())).parent_path();
  if (std::optional<fs::path> folder =
          prompts_.chooseFolder("Folder for the sweep's results", start))
    folder_->setText(Q(folder->string()));
}

void TSweepForm::runClick() {
  const QString folder = folder_->text().trimmed();
  // Trimming makes a folder of only spaces count as empty.
  if (folder.isEmpty()) {
    prompts_.showError("Choose a folder for the sweep's results.");
    return;
  }
  ModelDocument labelled;
  // The labels load on the window's thread before anything is reset, so a failure leaves the
  // previous results shown.
  if (Status status = LoadRowLabels(labelled, settings_.labelSet); !status.ok()) {
    prompts_.showError(S(FaultText(settings_.labelSet, status)));
    return;
  }
  // The folder and the job count are read now, while the widgets are reachable; the job lambda
  // gets copies of these settings and of the labels.
  const LocalSweepSettings settings{sweepFile_, fs::absolute(S(folder)), settings_.cli,
                                    jobs_->value()};
  LocalSweepProgress progress;
  // These callbacks run on the job's side. Each one only forwards its numbers through job_->post
  // instead of touching widgets.
  progress.planning = [this](int made, int variants) {
    job_->post([this, made, variants] { planning(made, variants); });
  };
  progress.planned = [this](int variants, int toRun) {
    job_->post([this, variants, toRun] { planned(variants, toRun); });
  };
  progress.ran = [this](int done, int toRun) {
    job_->post([this, done, toRun] { ran(done, toRun); });
  };

  // The previous outcome, plot and sensitivity are cleared, so a stopped or failed rerun does not
  // show old results.
  outcome_ = {};
  column_->clear();
  plot_->setRecorder(nullptr);
  plot_->chart()->setTitle("");
  sensitivity_->clear();
  progress_->setFormat("%v of %m variants");
  // Both ends at 0 make the bar a busy indicator until planning sends counts.
  progress_->setRange(0, 0);  // busy until the plan is written
  showStatus("Planning the variants...");
  setRunning(true);
  clock_.start();
  // UniqueConnection keeps one connection across repeated Runs; otherwise each Run would add
  // another call to sweepFinished.
  connect(job_, &BackgroundJob::finished, this, &TSweepForm::sweepFinished, Qt::UniqueConnection);
  job_->start([this, settings, labelled, progress](const std::atomic<bool>& stop) {
    LocalSweepOutcome outcome = settings_.runner(settings, labelled, stop, progress);
    // The outcome is moved into the posted lambda and stored from there, not assigned from the
    // job's side; mutable lets the lambda move its captured copy.
    job_->post([this, outcome = std::move(outcome)]() mutable { outcome_ = std::move(outcome); });
  });
}

void TSweepForm::planning(int made, int variants) {
  progress_->setFormat("%v of %m variants planned");
  // Counts planned variants, for example 30 of 120.
  progress_->setRange(0, variants);
  progress_->setValue(made);
}

void TSweepForm::planned(int variants, int toRun) {
  progress_->setFormat("%v of %m variants");
  // When nothing is left to run, the range is 0 to 1 at value 1, a full bar instead of a busy
  // indicator. For example, 120 variants with 40 to run gives "Resuming: 80 of 120 ... other 40".
  progress_->setRange(0, std::max(toRun, 1));
  progress_->setValue(toRun == 0 ? 1 : 0);
  if (toRun == 0) {
    progress_->setFormat("every variant is complete already");
    showStatus("Every variant is complete already: gathering the results...");
  } else if (toRun < variants) {
    showStatus(QString("Resuming: %1 of %2 variants are complete already; running the other %3...")
                   .arg(variants - toRun)
                   .arg(variants)
                   .arg(toRun));
  } else {
    showStatus(QString("Running %1 variants...").arg(variants));
  }
}

void TSweepForm::ran(int done, int toRun) {
  progress_->setValue(done);
  // The bar still moves after a stop request, but the status keeps its stopping text.
  if (job_->stopRequested()) return;  // the status says it is stopping
  const double elapsed = clock_.elapsed() / 1000.0;
  QString text =
      QString("%1 of %2 variants run, %3 elapsed").arg(done).arg(toRun).arg(Q(ClockText(elapsed)));
  // The time left extrapolates the mean time per variant: 600 s for 10 of 40 done gives 600 × 30 /
  // 10 = 1800 s. The done > 0 test avoids dividing by zero.
  if (done > 0 && done < toRun)
    text += ", about " + Q(ClockText(elapsed * (toRun - done) / done)) + " left";
  showStatus(done < toRun ? text : text + ". Gathering the results...");
}

void TSweepForm::sweepFinished() {
  setRunning(false);
  // An exception in the job is checked first, before anything in outcome_.
  if (!job_->failure().isEmpty()) {
    // What ran so far stays in the sweep's folder; Run again resumes.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    const QString message = "The sweep ended by an error: " + job_->failure() + ".";
    showStatus(message + " Run again to go on.");
    prompts_.showError(S(message));
    return;
  }
  if (const std::optional<PlanFault>& fault = outcome_.planFault) {
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(fault->stopped ? "stopped while planning" : "not planned");
    // A stop while planning is the user's choice, so no error prompt appears.
    if (fault->stopped) {
      showStatus("Stopped while planning; nothing of the plan was kept. Run again to start over.");
      return;
    }
    const QString text = FaultText(fault->file, fault->status);
    showStatus("The sweep could not be planned: " + text);
    prompts_.showError(S(text));
    return;
  }
  if (outcome_.stopped) {
    showStatus(QString("Stopped after the running variants: %1 of %2 run. Run again to go on.")
                   .arg(outcome_.ran)
                   .arg(outcome_.toRun));
    return;
  }
  if (!outcome_.gathered.ok()) {
    const QString text = FaultText(S(folder_->text()), outcome_.gathered);
    showStatus("The results could not be gathered: " + text);
    prompts_.showError(S(text));
    return;
  }
  showResults();
}

void TSweepForm::showResults() {
  const GatherOutcome& gather = outcome_.gather;
  const fs::path folder = fs::absolute(S(folder_->text()));
  QString text = QString("Gathered %1 of %2 variants into %3 and %4 in %5.")
                     .arg(gather.complete)
                     .arg(gather.variants)
                     .arg(kSummaryFile, kSensitivityFile, Q(folder.string()));
  if (!gather.failed.empty())
    text += QString(" %1 failed and are left out (listed in %2); the first: variant %3, %4.")
                .arg(gather.failed.size())
                .arg(kFailedFile)
                .arg(gather.failed.front().variant)
                .arg(Q(gather.failed.front().reason));
  showStatus(text);
  for (const ColumnSummary& column : gather.summary.columns)
    column_->addItem(Q(column.header));
  // The choice is enabled only with two or more columns, since one leaves nothing to choose.
  column_->setEnabled(column_->count() > 1);
  if (column_->count() > 0) showColumn(0);
}

void TSweepForm::showColumn(int index) {
  const std::vector<ColumnSummary>& columns = outcome_.gather.summary.columns;
  // An index out of range, including -1, does nothing.
  if (index < 0 || index >= static_cast<int>(columns.size())) return;
  const ColumnSummary& column = columns[index];
  const OutputColumn header = ColumnOfHeader(column.header);
  // Short names keep list and legend legible; the chart's title names the column.
  const std::vector<OutputColumn> series = {
      {"median", header.unit}, {"5th percentile", header.unit}, {"95th percentile", header.unit}};
  // The plot is detached while the recorder is rebuilt and is attached again once the recorder is
  // filled.
  plot_->setRecorder(nullptr);
  // The three series go into the recorder's flux table or its concentration table, by fluxTable,
  // and the plot is given the same table below. Their indices 0, 1 and 2 are the median, the 5th
  // and the 95th percentile, in the order of values.
  shown_.Reset(column.fluxTable ? std::vector<OutputColumn>{} : series,
               column.fluxTable ? series : std::vector<OutputColumn>{});
  const std::vector<double>& times = outcome_.gather.summary.times;
  for (std::size_t k = 0; k < times.size(); ++k) {
    // p50, p5 and p95 must each hold one value per time.
    const double values[] = {column.p50[k], column.p5[k], column.p95[k]};
    shown_.Receive(column.fluxTable ? OutputRow{times[k], {}, values}
                                    : OutputRow{times[k], values, {}});
  }
  const PlotTable table = column.fluxTable ? PlotTable::Flux : PlotTable::Concentration;
  plot_->setRecorder(&shown_);
  plot_->setColumnTicked(table, 0, true);
  plot_->setBand(table, 0, 1, 2, "5-95 % band");
  plot_->chart()->setTitle(
      QString("%1 over %2 variants").arg(Q(column.header)).arg(outcome_.gather.complete));
  QString baseName = Q(header.name + " sweep");
  // A slash in the column name would otherwise split the save name into folders.
  baseName.replace('/', '-');
  plot_->setSaveLocation(Q(fs::absolute(S(folder_->text())).string()), baseName);
  sensitivity_->showColumn(outcome_.gather.sensitivity, static_cast<std::size_t>(index),
                           Q(column.header), outcome_.gather.complete);
  column_->setCurrentIndex(index);
}

void TSweepForm::stopClick() {
  // Does nothing when idle or already stopping; variants that are running finish first.
  if (!running() || job_->stopRequested()) return;
  QApplication::beep();
  if (!prompts_.confirm(kStopSweepQuestion)) return;
  job_->requestStop();
  stopButton_->setEnabled(false);
  showStatus("Stopping after the variants that are running...");
}

// Escape and the window's close box ask to stop a running sweep.
void TSweepForm::reject() {
  // While a sweep runs, closing becomes a stop request, so the window stays open until the job
  // ends.
  if (running())
    stopClick();
  else
    QDialog::reject();
}

void TSweepForm::setRunning(bool running) {
  run_->setEnabled(!running);
  folder_->setEnabled(!running);
  changeFolder_->setEnabled(!running);
  jobs_->setEnabled(!running);
  stopButton_->setEnabled(running);
  // Ending a run does not enable the column choice again; showResults decides that.
  if (running) column_->setEnabled(false);
}

void TSweepForm::showStatus(const QString& text) {
  status_->setText(text);
}

}  // namespace corvane
