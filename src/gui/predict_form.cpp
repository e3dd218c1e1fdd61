/*
 * A dialog that turns a fit into a prediction for another model. The user picks a target model,
 * maps fitted parameters onto its inputs, and sets the draws, seed, draw source and output folder.
 * Run checks the target and the folder, writes the fit's files and a .predict.toml description,
 * then runs RunLocalPrediction in a BackgroundJob whose progress callbacks post widget updates
 * back. When the job ends, predictionFinished shows a fault, a resumable stop, or the gathered
 * bands, whose columns can be plotted one at a time. descriptionFile_, resumable_, wroteInputs_,
 * madeFolder_ and outcome_ carry state between a Run, its stop and the next Run.
 */
#include "gui/predict_form.h"

#include <QChart>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "common/clock_text.h"
#include "common/parallel_for.h"
#include "common/text_file.h"
#include "fit/fit_files.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/fault_text.h"
#include "gui/parameter_map_table.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "output/full_precision_csv.h"
#include "predict/local_prediction.h"
#include "predict/prediction_bands.h"
#include "shell/prompts.h"
#include "shell/row_labels.h"
#include "study/offered_inputs.h"
#include "sweep/sweep_gather.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The fitted names in the order of the estimates, for the map table.
std::vector<std::string> EstimateNames(const FitResult& result) {
  std::vector<std::string> names;
  for (const ParameterEstimate& estimate : result.estimates)
    names.push_back(estimate.name);
  return names;
}

// "NAME prediction" beside the fit description, numbered past folders that
// hold files already.
fs::path DefaultFolder(const fs::path& besides, const fs::path& target) {
  const std::string name = target.stem().string() + " prediction";
  fs::path folder = besides / name;
  std::error_code error;
  // Numbering starts at 2, giving "X prediction", "X prediction 2", "X prediction 3", and so on.
  // An existing but empty folder is taken as it is, and a failed existence check counts as absent.
  for (int k = 2; fs::exists(folder, error) && !fs::is_empty(folder, error); ++k)
    folder = besides / (name + " " + std::to_string(k));
  return folder;
}

// Each name in double quotes, joined by a comma and a space: a and b give "a", "b".
QString JoinedNames(const std::vector<std::string>& names) {
  QStringList quoted;
  for (const std::string& name : names)
    quoted << "\"" + Q(name) + "\"";
  return quoted.join(", ");
}

}  // namespace

TPredictForm::TPredictForm(PredictedFit fit, PredictWindowSettings settings, Prompts& prompts,
                           QWidget* parent)
    : QDialog(parent),
      fit_(fit),
      settings_(std::move(settings)),
      prompts_(prompts),
      job_(new BackgroundJob(this)) {
  setObjectName("TPredictForm");
  setWindowTitle("Predict a Room - " + Q(fit_.model.description().file.filename().string()));

  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar");
  // Starts as 0 of 1 with "not run yet", until planned() sets the real range.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat("not run yet");
  status_ = new QLabel(
      "Choose the target model (a room holding the fitted material), check where each fitted "
      "parameter goes in it, then Run.",
      this);
  status_->setObjectName("StatusLabel");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  column_ = new QComboBox(this);
  column_->setObjectName("ColumnChoice");
  column_->setToolTip("The summarised output column to show");
  column_->setEnabled(false);
  // Disabled until results exist. activated fires only on a user's choice, so the setCurrentIndex
  // in showColumn does not call showColumn again.
  connect(column_, &QComboBox::activated, this, &TPredictForm::showColumn);
  auto* columnRow = new QHBoxLayout;
  columnRow->addWidget(new QLabel("Column:", this));
  columnRow->addWidget(column_, 1);
  columnRow->addStretch(2);
  plot_ = new TPlotView(prompts_, this);
  plot_->setObjectName("PredictionPlot");

  run_ = Button("RunButton", "Run",
                "Write the fit's files and the prediction's description into the output folder, "
                "then run the draws here",
                this);
  run_->setDefault(true);
  connect(run_, &QPushButton::clicked, this, &TPredictForm::runClick);
  stopButton_ = Button("StopButton", "Stop",
                       "Stop after the draws that are running; Run again goes on from there", this);
  connect(stopButton_, &QPushButton::clicked, this, &TPredictForm::stopClick);
  auto* close = Button("CloseButton", "Close", "", this);
  connect(close, &QPushButton::clicked, this, &TPredictForm::reject);
  connect(job_, &BackgroundJob::finished, this, &TPredictForm::predictionFinished);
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
  layout->addWidget(plot_, 1);
  layout->addLayout(buttons);
  // Idle state: every input enabled, Stop disabled.
  setRunning(false);
  resize(1100, 900);
  // Centred after the resize, so the final size is the one placed on screen.
  CentreOnScreen(this);
}

QWidget* TPredictForm::newSettingsBox() {
  auto* box = new QWidget(this);
  auto* fields = new QFormLayout(box);
  fields->setContentsMargins(0, 0, 0, 0);

  targetEdit_ = new QLineEdit(box);
  targetEdit_->setObjectName("TargetEdit");
  targetEdit_->setReadOnly(true);
  targetEdit_->setPlaceholderText("the model the fitted parameters go into (.svoc)");
  chooseTarget_ = Button("ChooseTarget", "Choose...", "Choose the target model", box);
  connect(chooseTarget_, &QPushButton::clicked, this, &TPredictForm::chooseTarget);
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(targetEdit_, 1);
  targetRow->addWidget(chooseTarget_);
  fields->addRow("Target model:", targetRow);

  maps_ = new TParameterMapTable(EstimateNames(fit_.result),
                                 ParameterNames(fit_.model.description()), box);
  // As tall as its rows, so that the fields below stay close.
  maps_->setFixedHeight(maps_->horizontalHeader()->sizeHint().height() +
                        std::min(maps_->rowCount(), 6) *
                            maps_->verticalHeader()->defaultSectionSize() +
                        2 * maps_->frameWidth());
  fields->addRow("Where each fitted\nparameter goes:", maps_);
  auto* mapNote = new QLabel(
      "Prefilled where the target has an input of the same table and row. A parameter left "
      "\"not mapped\" keeps the target's own value (the prediction says which).",
      box);
  mapNote->setWordWrap(true);
  fields->addRow("", mapNote);

  draws_ = new QSpinBox(box);
  draws_->setObjectName("DrawsSpin");
  draws_->setRange(1, kMaxVariants);
  draws_->setValue(kDefaultDraws);
  draws_->setGroupSeparatorShown(true);
  draws_->setToolTip("Parameter sets drawn from the fit; the target runs once with each");
  seed_ = new QSpinBox(box);
  seed_->setObjectName("SeedSpin");
  // Any non-negative int; description() widens it to uint64.
  seed_->setRange(0, std::numeric_limits<int>::max());
  seed_->setValue(1);
  seed_->setToolTip("The same seed draws the same parameter sets again");
  auto* drawsRow = new QHBoxLayout;
  drawsRow->addWidget(draws_);
  drawsRow->addSpacing(16);
  drawsRow->addWidget(new QLabel("Seed:", box));
  drawsRow->addWidget(seed_);
  drawsRow->addStretch();
  fields->addRow("Draws:", drawsRow);

  source_ = new QComboBox(box);
  source_->setObjectName("SourceChoice");
  // When a posterior exists it is entry 0, ahead of the Gaussian; drawsFromPosterior relies on
  // this order.
  if (fit_.posterior)
    source_->addItem(QString("the posterior sampled in this window (%1 samples, correlations kept)")
                         .arg(CountText(fit_.posterior->sampleCount())));
  source_->addItem("the fit's Gaussian: the estimates and their covariance, with its correlations");
  source_->setToolTip(fit_.posterior ? "Whole posterior samples, or the Gaussian at the optimum"
                                     : "No posterior was sampled: \"Posterior...\" in the fit "
                                       "window samples one, for draws that follow it");
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(source_);
  sourceRow->addStretch();
  fields->addRow("Draws from:", sourceRow);

  folder_ = new QLineEdit(box);
  folder_->setObjectName("FolderEdit");
  folder_->setToolTip(QString("A new or empty folder: the fit's files go into its subfolder "
                              "\"%1\", the description beside it, then the draws' plan, runs "
                              "and results, %2 among them")
                          .arg(kFitFolderName, kBandsFile));
  changeFolder_ = Button("ChangeFolder", "Change...", "Choose the output folder", box);
  connect(changeFolder_, &QPushButton::clicked, this, &TPredictForm::chooseFolder);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(changeFolder_);
  fields->addRow("Output folder:", folderRow);
  return box;
}

void TPredictForm::chooseTarget() {
  // Browsing starts in the current target's folder, or in the fit description's folder when no
  // target has been chosen yet.
  const fs::path start =
      target_.empty() ? fit_.model.description().file.parent_path() : target_.parent_path();
  const std::optional<fs::path> chosen = prompts_.chooseModelToOpen(start);
  if (!chosen) return;
  ModelDocument labelled, target;
  // On failure the earlier target, maps and folder all stay as they were.
  if (!openTarget(*chosen, "The target model cannot be read: ", labelled, target)) return;
  target_ = fs::absolute(*chosen);
  targetEdit_->setText(Q(target_.string()));
  // A new target prefills the maps and proposes a fresh folder. It also forgets any resumable run,
  // since a stopped run was made for the old settings.
  maps_->setOffered(OfferedInputs(target));
  folder_->setText(Q(DefaultFolder(fit_.model.description().file.parent_path(), target_).string()));
  resumable_.clear();
  const std::vector<std::string> unmapped = maps_->unmapped();
  showStatus(unmapped.empty()
                 ? "Every fitted parameter has an input of the same table and row in the target: "
                   "check the maps, the draws and the folder, then Run."
                 : "The target has no input of the same table and row for " +
                       JoinedNames(unmapped) +
                       ": map them by hand, or leave them at the target's own values. Then Run.");
}

void TPredictForm::chooseFolder() {
  // Browsing starts at the parent of the folder in the field; cancelling leaves the field
  // unchanged.
  const fs::path start = fs::path(S(folder_->text())).parent_path();
  if (std::optional<fs::path> folder =
          prompts_.chooseFolder("Output folder for the prediction", start))
    folder_->setText(Q(folder->string()));
}

// The prediction the form describes; nothing (and the reason shown) when it
// lacks a target, a folder or a map.
std::optional<PredictionDescription> TPredictForm::description() {
  const QString folder = folder_->text().trimmed();
  if (target_.empty()) {
    prompts_.showError("Choose the target model first.");
    return std::nullopt;
  }
  if (folder.isEmpty()) {
    prompts_.showError("Choose an output folder for the prediction.");
    return std::nullopt;
  }
  PredictionDescription d;
  d.maps = maps_->maps();
  // Checked after the target and the folder, so only the first missing item is reported.
  if (d.maps.empty()) {
    prompts_.showError("Map at least one fitted parameter onto an input of the target model.");
    return std::nullopt;
  }
  d.model = target_;
  // The fit's files go into kFitFolderName under the absolute output folder; the callers take
  // d.fit.parent_path() as that folder.
  d.fit = fs::absolute(S(folder)) / kFitFolderName;
  d.draws = draws_->value();
  d.seed = static_cast<std::uint64_t>(seed_->value());
  return d;
}

// Opens the target model `file` with the program's row labels (which
// `labelled` gets); a fault is shown after `failure`.
bool TPredictForm::openTarget(const fs::path& file, const std::string& failure,
                              ModelDocument& labelled, ModelDocument& target) {
  // The row labels are loaded into `labelled` first, because OpenBaseModel is given them to open
  // the target.
  if (Status status = LoadRowLabels(labelled, settings_.labelSet); !status.ok()) {
    prompts_.showError(S(FaultText(settings_.labelSet, status)));
    return false;
  }
  if (std::optional<PlanFault> fault = OpenBaseModel(file, labelled, target)) {
    prompts_.showError(failure + S(FaultText(fault->file, fault->status)));
    return false;
  }
  return true;
}

// The target model still opens and has every mapped input; `labelled` gets
// the program's row labels.
bool TPredictForm::checkTarget(const PredictionDescription& d, ModelDocument& labelled) {
  ModelDocument target;
  if (!openTarget(d.model, "The target model cannot be read, and nothing was written: ", labelled,
                  target))
    return false;
  std::vector<FoundInput> found;
  // Every mapped target input must be found as a number input. The message can say nothing was
  // written because runClick calls this before writeInputs.
  if (Status status = FindNumberInputs(target, TargetInputNames(d), found); !status.ok()) {
    prompts_.showError("The target model " + d.model.filename().string() +
                       " cannot take the maps, and nothing was written: " + status.text());
    return false;
  }
  return true;
}

// A prediction goes into a new or empty folder, or into the one of a run
// this window stopped (which it resumes), so that it replaces nothing and
// mixes nothing in.
bool TPredictForm::folderIsFree(const fs::path& folder) {
  // A stopped run's folder is accepted in spite of its files; any other folder must be missing or
  // empty.
  if (folder == resumable_) return true;
  std::error_code error;
  if (!fs::exists(folder, error) || fs::is_empty(folder, error)) return true;
  prompts_.showError("The folder " + folder.string() +
                     " holds files already. Choose a new or empty folder for the prediction, so "
                     "that nothing in it is replaced.");
  return false;
}

bool TPredictForm::drawsFromPosterior() const {
  // Read both at Run and when the results are shown. The combo is disabled while running, so both
  // reads get the same choice.
  return fit_.posterior && source_->currentIndex() == 0;
}

// The description's text, headed by where it came from and where its draws do.
std::string TPredictForm::descriptionText(const PredictionDescription& d,
                                          const fs::path& file) const {
  // The header lines name the fit file and the draw source, so both are part of what a resumed Run
  // must match.
  return "# A prediction written by the fit window's \"Predict a room...\" from " +
         fit_.model.description().file.filename().string() + ".\n# The draws come from " +
         (drawsFromPosterior() ? "the fit's posterior samples (fit/posterior.csv)"
                               : "the fit's Gaussian (fit/covariance.csv)") +
         ".\n" + PredictionDescriptionText(d, file);
}

// The fit's files and the description, written before the draws run.
bool TPredictForm::writeInputs(const PredictionDescription& d) {
  const fs::path folder = d.fit.parent_path();
  std::error_code error;
  // Recorded before the folder is made, so takeBackInputs removes only a folder this Run created.
  madeFolder_ = !fs::exists(folder, error);
  FitFilesWritten files;
  Status status = MakeOutputFolder(folder);
  // Each step runs only if the one before it succeeded. The posterior samples go into the fit
  // files only when the draws come from them.
  if (status.ok())
    status = WriteFitFiles(fit_.model, fit_.result, d.fit, false, files,
                           drawsFromPosterior() ? fit_.posterior : nullptr);
  if (status.ok())
    status = WriteFileAtomically(descriptionFile_, descriptionText(d, descriptionFile_));
  if (status.ok()) return true;
  // Any failed step removes what the earlier steps wrote.
  takeBackInputs();
  prompts_.showError("The prediction's files could not be written into " + folder.string() +
                     ", and none were left there: " + status.reason());
  return false;
}

// Removes what writeInputs() wrote into a folder that was new or empty.
void TPredictForm::takeBackInputs() {
  // Removes the fit subfolder and the description. The output folder itself goes only if this Run
  // created it and it is now empty. Errors land in `error` and do not stop the removal.
  const fs::path folder = descriptionFile_.parent_path();
  std::error_code error;
  fs::remove_all(folder / kFitFolderName, error);
  fs::remove(descriptionFile_, error);
  if (madeFolder_ && fs::is_empty(folder, error)) fs::remove(folder, error);
}

void TPredictForm::runClick() {
  // Nothing is written until the form, the target with every mapped input, and the folder have all
  // passed their checks.
  const std::optional<PredictionDescription> d = description();
  if (!d) return;
  const fs::path folder = d->fit.parent_path();
  ModelDocument labelled;
  if (!checkTarget(*d, labelled) || !folderIsFree(folder)) return;
  const fs::path file = folder / (target_.stem().string() + ".predict.toml");
  if (folder == resumable_) {
    std::string earlier;
    // Resuming needs the description on disk to match, byte for byte, the one the current settings
    // would write; an unreadable file refuses as well.
    if (!ReadFileBytes(file, earlier).ok() || earlier != descriptionText(*d, file)) {
      prompts_.showError("The stopped prediction in " + folder.string() +
                         " was made with other settings: run it with those to go on, or choose "
                         "a new folder.");
      return;
    }
  }
  // Set before writeInputs, since writeInputs and takeBackInputs both locate their files through
  // it.
  descriptionFile_ = file;
  // A stopped run's folder holds these very inputs already.
  wroteInputs_ = folder != resumable_;
  // showFault reads wroteInputs_ to decide whether a failed plan may take the inputs back, so a
  // resumed folder's inputs are never removed.
  if (wroteInputs_ && !writeInputs(*d)) return;
  startRun(labelled);
}

void TPredictForm::startRun(const ModelDocument& labelled) {
  const LocalSweepSettings settings{descriptionFile_, descriptionFile_.parent_path(), settings_.cli,
                                    ProcessorCount()};
  LocalSweepProgress progress;
  // These callbacks are called from inside the job's work; each hands its widget changes to
  // job_->post rather than touching the widgets there.
  progress.planning = [this](int made, int draws) {
    job_->post([this, made, draws] {
      progress_->setFormat("%v of %m draws planned");
      progress_->setRange(0, draws);
      progress_->setValue(made);
    });
  };
  progress.planned = [this](int draws, int toRun) {
    job_->post([this, draws, toRun] { planned(draws, toRun); });
  };
  progress.ran = [this](int done, int toRun) {
    job_->post([this, done, toRun] { ran(done, toRun); });
  };
  // Clears what an earlier run left: its outcome, the unmapped names kept for the results text,
  // the column list, and the plot's recorder and title.
  outcome_ = {};
  unmapped_ = maps_->unmapped();
  column_->clear();
  plot_->setRecorder(nullptr);
  plot_->chart()->setTitle("");
  progress_->setFormat("%v of %m draws");
  progress_->setRange(0, 0);  // busy until the plan is written
  showStatus("Drawing the parameters and planning the runs...");
  setRunning(true);
  // Started just before the job, so ran() measures only this run's time.
  clock_.start();
  // settings, labelled and progress are captured by value, so later edits to the form do not reach
  // the worker. The plan stays local; only the outcome is posted back into outcome_.
  job_->start([this, settings, labelled, progress](const std::atomic<bool>& stop) {
    PredictionPlan plan;
    LocalSweepOutcome outcome = RunLocalPrediction(settings, labelled, stop, progress, plan);
    job_->post([this, outcome = std::move(outcome)]() mutable { outcome_ = std::move(outcome); });
  });
}

void TPredictForm::planned(int draws, int toRun) {
  progress_->setFormat("%v of %m draws");
  // When no draws are left to run, the bar shows a full 1 of 1 instead of a busy 0 of 0. For
  // example, 100 draws with 40 to run read "Resuming: 60 of 100 draws are complete already;
  // running the other 40...".
  progress_->setRange(0, std::max(toRun, 1));
  progress_->setValue(toRun == 0 ? 1 : 0);
  if (toRun < draws)
    showStatus(QString("Resuming: %1 of %2 draws are complete already; running the other %3...")
                   .arg(draws - toRun)
                   .arg(draws)
                   .arg(toRun));
  else
    showStatus(QString("Running the target with %1 draws...").arg(draws));
}

void TPredictForm::ran(int done, int toRun) {
  progress_->setValue(done);
  // While a stop is pending only the bar moves, so stopClick's message stays on screen.
  if (job_->stopRequested()) return;  // the status says it is stopping
  const double elapsed = clock_.elapsed() / 1000.0;
  QString text =
      QString("%1 of %2 draws run, %3 elapsed").arg(done).arg(toRun).arg(Q(ClockText(elapsed)));
  // The time left scales the elapsed time by the draws left per draw done: 20 of 80 done after 60
  // s gives 60 × 60 / 20 = 180 s. The done > 0 test keeps the division away from zero.
  if (done > 0 && done < toRun)
    text += ", about " + Q(ClockText(elapsed * (toRun - done) / done)) + " left";
  showStatus(done < toRun ? text : text + ". Gathering the bands...");
}

void TPredictForm::predictionFinished() {
  setRunning(false);
  if (showFault()) return;
  if (outcome_.stopped) {
    // Kept, so that the next Run with the same settings passes folderIsFree and skips writing the
    // inputs again.
    resumable_ = descriptionFile_.parent_path();
    showStatus(QString("Stopped after the running draws: %1 of %2 run. Run again to go on.")
                   .arg(outcome_.ran)
                   .arg(outcome_.toRun));
    return;
  }
  showResults();
}

// Shows why the prediction ended without results, if it did. A fault of the
// plan (or a stop while planning) takes back the inputs this Run wrote.
bool TPredictForm::showFault() {
  QString text;
  // Checked in order: the job's own failure, then a plan fault, then a failed gather; the first
  // one found is shown. Only a plan fault takes the inputs back.
  if (!job_->failure().isEmpty()) {
    text = "The prediction ended by an error: " + job_->failure() + ".";
  } else if (const std::optional<PlanFault>& fault = outcome_.planFault) {
    if (wroteInputs_) takeBackInputs();
    // A stop while planning is not an error: it updates the bar and the status but opens no error
    // dialog.
    if (fault->stopped) {
      progress_->setRange(0, 1);
      progress_->setValue(0);
      progress_->setFormat("stopped while planning");
      showStatus("Stopped while drawing and planning; nothing was kept. Run again to start over.");
      return true;
    }
    text = "The prediction could not be planned, and nothing was written: " +
           FaultText(fault->file, fault->status);
  } else if (!outcome_.gathered.ok()) {
    text = "The bands could not be gathered: " +
           FaultText(descriptionFile_.parent_path(), outcome_.gathered);
  } else {
    return false;
  }
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat("failed");
  showStatus(text);
  prompts_.showError(S(text));
  return true;
}

void TPredictForm::showResults() {
  resumable_.clear();  // complete: a new Run goes into a new folder
  const GatherOutcome& gather = outcome_.gather;
  const fs::path folder = descriptionFile_.parent_path();
  // The text names the output files, and adds the unmapped parameters and the first failed draw
  // when there are any.
  progress_->setFormat(QString("%1 draws run").arg(gather.complete));
  QString text = QString(
                     "%1 of %2 draws ran, drawn from %3. In %4: %5 (the median and the bands), "
                     "%6, %7, the fit's files in \"%8\" and the description %9, which "
                     "corvane-cli predict runs again.")
                     .arg(gather.complete)
                     .arg(gather.variants)
                     .arg(drawsFromPosterior() ? "the posterior's samples"
                                               : "the fit's Gaussian with its correlations")
                     .arg(Q(folder.string()), kBandsFile, kSummaryFile, kSensitivityFile,
                          kFitFolderName, Q(descriptionFile_.filename().string()));
  if (!unmapped_.empty())
    text += " Not mapped, so at the target's own value: " + JoinedNames(unmapped_) + ".";
  if (!gather.failed.empty())
    text += QString(" %1 draws failed and are left out (listed in %2); the first: draw %3, %4.")
                .arg(gather.failed.size())
                .arg(kFailedFile)
                .arg(gather.failed.front().variant)
                .arg(Q(gather.failed.front().reason));
  showStatus(text);
  for (const ColumnSummary& column : gather.summary.columns)
    column_->addItem(Q(column.header));
  // Switching is offered only when there is more than one column; the first column is shown at
  // once.
  column_->setEnabled(column_->count() > 1);
  if (column_->count() > 0) showColumn(0);
}

void TPredictForm::showColumn(int index) {
  const std::vector<ColumnSummary>& columns = outcome_.gather.summary.columns;
  // An index out of range leaves the plot as it is.
  if (index < 0 || index >= static_cast<int>(columns.size())) return;
  const ColumnSummary& column = columns[index];
  const OutputColumn header = ColumnOfHeader(column.header);
  // Short names keep list and legend legible; the chart's title names the column.
  const std::vector<OutputColumn> series = {{"median", header.unit},
                                            {"2.5th percentile", header.unit},
                                            {"97.5th percentile", header.unit},
                                            {"25th percentile", header.unit},
                                            {"75th percentile", header.unit}};
  // Detached while shown_ is refilled, and attached again once every row is in.
  plot_->setRecorder(nullptr);
  // The five series go into the flux or the concentration columns, by the column's table, and the
  // other table stays empty.
  shown_.Reset(column.fluxTable ? std::vector<OutputColumn>{} : series,
               column.fluxTable ? series : std::vector<OutputColumn>{});
  const std::vector<double>& times = outcome_.gather.summary.times;
  for (std::size_t k = 0; k < times.size(); ++k) {
    // The order must match `series`: median, then 2.5, 97.5, 25 and 75; the band indices below
    // rely on it.
    const double values[] = {column.p50[k], column.p2_5[k], column.p97_5[k], column.p25[k],
                             column.p75[k]};
    shown_.Receive(column.fluxTable ? OutputRow{times[k], {}, values}
                                    : OutputRow{times[k], values, {}});
  }
  const PlotTable table = column.fluxTable ? PlotTable::Flux : PlotTable::Concentration;
  plot_->setRecorder(&shown_);
  plot_->setColumnTicked(table, 0, true);
  // The first band spans series 1 and 2 (2.5 and 97.5 %), the second spans series 3 and 4 (25 and
  // 75 %); the median is ticked.
  plot_->setBand(table, 0, 1, 2, "2.5-97.5 % band");
  plot_->addBand(table, 0, 3, 4, "25-75 % band");
  plot_->chart()->setTitle(QString("%1 in %2: median and bands of %3 draws")
                               .arg(Q(column.header), Q(target_.filename().string()))
                               .arg(outcome_.gather.complete));
  plot_->setModelName(Q(target_.filename().string()));
  QString baseName = Q(header.name + " prediction");
  // A slash in a column name would make a path, so it becomes a dash in the file name.
  baseName.replace('/', '-');
  plot_->setSaveLocation(Q(descriptionFile_.parent_path().string()), baseName);
  // Keeps the combo in step when showResults shows column 0.
  column_->setCurrentIndex(index);
}

void TPredictForm::stopClick() {
  // Ignored when idle or already stopping. Disabling Stop leaves a single request per run; Run
  // stays disabled until the job ends.
  if (!running() || job_->stopRequested()) return;
  job_->requestStop();
  stopButton_->setEnabled(false);
  showStatus("Stopping after the draws that are running...");
}

// Escape and the window's close box stop a running prediction first.
void TPredictForm::reject() {
  // A second Escape while stopping does nothing more, since stopClick returns early.
  if (running())
    stopClick();
  else
    QDialog::reject();
}

void TPredictForm::setRunning(bool running) {
  for (QWidget* input : std::initializer_list<QWidget*>{run_, chooseTarget_, maps_, draws_, seed_,
                                                        source_, folder_, changeFolder_})
    input->setEnabled(!running);
  stopButton_->setEnabled(running);
  // The column choice is disabled at the start but not re-enabled here: showResults enables it
  // when there are columns to choose.
  if (running) column_->setEnabled(false);
}

void TPredictForm::showStatus(const QString& text) {
  status_->setText(text);
}

}  // namespace corvane
