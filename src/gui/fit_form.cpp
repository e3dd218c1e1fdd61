#include "gui/fit_form.h"

#include <QChart>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/clock_text.h"
#include "common/folder_lock.h"
#include "common/number_format.h"
#include "common/parallel_for.h"
#include "common/text_file.h"
#include "fit/fit_curves.h"
#include "fit/fit_files.h"
#include "fit/posterior_files.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/pairs_plot_view.h"
#include "gui/plot_view.h"
#include "gui/posterior_page.h"
#include "gui/posterior_settings_form.h"
#include "gui/predict_form.h"
#include "gui/qt_text.h"
#include "gui/table_cells.h"
#include "output/full_precision_csv.h"
#include "session/session.h"
#include "shell/prompts.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The parameter table's columns.
enum ParameterColumn { kName, kUnit, kScale, kStart, kBounds, kEstimate, kError, kInterval };
const QStringList kParameterHeaders = {"Parameter", "Unit",     "Scale",      "Start",
                                       "Bounds",    "Estimate", "Std. error", "95 % interval"};

QString Short(double value) {
  return Q(FormatGeneral(value, 4, 2));
}

QString Estimate(double value) {
  return Q(FormatGeneral(value, 6, 2));
}

// The files "Save results..." writes.
QString SavedFileNames(bool withPosterior) {
  QStringList names;
  for (const char* name : kFitFiles)
    names << name;
  if (withPosterior) names << kPosteriorFile << kPairsPlotFile;
  return names.join(", ");
}

}  // namespace

Status TFitForm::Open(const fs::path& fitFile, const fs::path& labelSet, FitModel& model) {
  FitDescription description;
  if (Status read = ReadFitDescription(fitFile, description); !read.ok())
    return read.isIoFailure() ? read : Status::Fault(fitFile.string() + ": " + read.text());
  ModelDocument labelled;
  if (Status labels = LoadRowLabels(labelled, labelSet); !labels.ok()) return labels;
  return FitModel::Make(description, labelled, model);
}

TFitForm::TFitForm(FitModel model, Prompts& prompts, Session& session, QWidget* parent)
    : QDialog(parent),
      model_(std::move(model)),
      description_(model_.description()),
      prompts_(prompts),
      session_(session),
      job_(new BackgroundJob(this)),
      posteriorSettings_(description_.posterior.value_or(PosteriorSettings{})) {
  setObjectName("TFitForm");
  setWindowTitle("Fit to Measurements - " + Q(description_.file.filename().string()));

  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar");
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat("not run yet");
  status_ = new QLabel(
      "Run fits the parameters below to the measurements, from their start values within their "
      "bounds.",
      this);
  status_->setObjectName("StatusLabel");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  plot_ = new TPlotView(prompts_, this);
  plot_->setObjectName("FitPlot");
  plot_->setModelName(Q(description_.model.filename().string()));
  results_ = new QTabWidget(this);
  results_->setObjectName("ResultTabs");
  results_->addTab(newEstimatesPage(), "Estimates");
  results_->addTab(plot_, "Measured and fitted");
  posteriorPage_ = new TPosteriorPage(prompts_, this);
  posteriorPage_->setObjectName("PosteriorPage");
  posteriorPage_->hide();  // tabs once there is a posterior
  connect(job_, &BackgroundJob::finished, this, &TFitForm::jobFinished);

  run_ = Button("RunButton", "Run", "Fit the parameters to the measurements", this);
  run_->setDefault(true);
  connect(run_, &QPushButton::clicked, this, &TFitForm::runClick);
  stopButton_ = Button("StopButton", "Stop", "", this);  // its hint follows the work
  connect(stopButton_, &QPushButton::clicked, this, &TFitForm::stopClick);
  posteriorButton_ =
      Button("PosteriorButton", "Posterior...",
             "Sample the Bayesian posterior of the parameters from the estimates: their credible "
             "intervals, the chain's diagnostics and a pairs plot. It runs the model tens of "
             "thousands of times (walkers × steps), on a worker thread that Stop ends.",
             this);
  connect(posteriorButton_, &QPushButton::clicked, this, &TFitForm::posteriorClick);
  save_ = Button("SaveButton", "Save results...", "", this);  // its hint follows the results
  connect(save_, &QPushButton::clicked, this, &TFitForm::saveClick);
  predict_ = Button("PredictButton", "Predict a room...",
                    "Carry the fit, with its uncertainty, into another model (a room holding "
                    "the same material): median and bands of its concentrations over time",
                    this);
  connect(predict_, &QPushButton::clicked, this, &TFitForm::predictClick);
  apply_ = Button("ApplyButton", "Apply to model",
                  "Write the estimates into the model open in the main window", this);
  connect(apply_, &QPushButton::clicked, this, &TFitForm::applyClick);
  auto* close = Button("CloseButton", "Close", "", this);
  connect(close, &QPushButton::clicked, this, &TFitForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run_);
  buttons->addWidget(stopButton_);
  buttons->addWidget(posteriorButton_);
  buttons->addWidget(save_);
  buttons->addWidget(predict_);
  buttons->addWidget(apply_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(newDescriptionBox());
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(results_, 1);
  layout->addLayout(buttons);
  showParameters();
  setRunning(false);
  resize(1160, 760);  // wide enough for the plot's legend
  CentreOnScreen(this);
}

QWidget* TFitForm::newDescriptionBox() {
  auto* box = new QWidget(this);
  auto* fields = new QFormLayout(box);
  fields->setContentsMargins(0, 0, 0, 0);
  auto addFile = [&](const QString& title, const QString& name, const fs::path& file) {
    auto* label = new QLabel(Q(file.filename().string()), box);
    label->setObjectName(name);
    label->setToolTip(Q(file.string()));
    fields->addRow(title, label);
  };
  addFile("Fit description:", "FitFile", description_.file);
  addFile("Model:", "ModelFile", description_.model);
  QStringList files;
  for (const MeasurementFile& file : description_.measurements)
    files << Q(file.file.filename().string());
  auto* measurements = new QLabel(files.join(", "), box);
  measurements->setObjectName("MeasurementFiles");
  measurements->setWordWrap(true);
  fields->addRow("Measurements:", measurements);
  fields->addRow(
      "Solver, starts:",
      new QLabel(QString("%1, %2 %3")
                     .arg(description_.solving.solver == Solver::kBdf ? "stiff (BDF)" : "RKF45")
                     .arg(description_.starts)
                     .arg(description_.starts == 1 ? "start" : "starts"),
                 box));
  return box;
}

QWidget* TFitForm::newEstimatesPage() {
  auto* page = new QWidget(this);
  parameters_ = NewResultTable("ParameterTable", page);
  parameters_->setColumnCount(kParameterHeaders.size());
  parameters_->setHorizontalHeaderLabels(kParameterHeaders);
  parameters_->verticalHeader()->hide();
  summary_ = new QLabel(page);
  summary_->setObjectName("SummaryLabel");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_ = new QLabel(page);
  warnings_->setObjectName("WarningsLabel");
  warnings_->setWordWrap(true);
  warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_->setStyleSheet("color: #a40000;");
  warnings_->hide();
  correlations_ = NewResultTable("CorrelationTable", page);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(parameters_, 3);
  layout->addWidget(summary_);
  layout->addWidget(warnings_);
  layout->addWidget(new QLabel("Correlations of the estimates (on their search scale):", page));
  layout->addWidget(correlations_, 2);
  return page;
}

// The description's parameters, with the estimates once there are some.
void TFitForm::showParameters() {
  const std::vector<FitParameter>& parameters = description_.parameters;
  parameters_->setRowCount(static_cast<int>(parameters.size()));
  for (int k = 0; k < static_cast<int>(parameters.size()); ++k) {
    const FitParameter& p = parameters[k];
    const QString unit = model_.parameterCount() > k ? Q(model_.parameterUnit(k)) : QString();
    parameters_->setItem(k, kName, ReadOnlyCell(Q(InputTitle(p)), Qt::AlignLeft));
    parameters_->setItem(k, kUnit, ReadOnlyCell(unit, Qt::AlignLeft));
    parameters_->setItem(k, kScale, ReadOnlyCell(Q(ScaleText(p.range.scale)), Qt::AlignLeft));
    parameters_->setItem(k, kStart, ReadOnlyCell(Short(p.start)));
    parameters_->setItem(k, kBounds,
                         ReadOnlyCell(Short(p.range.min) + " .. " + Short(p.range.max)));
    const bool estimated = hasResult_ && k < static_cast<int>(result_.estimates.size());
    const ParameterEstimate* e = estimated ? &result_.estimates[k] : nullptr;
    parameters_->setItem(
        k, kEstimate,
        ReadOnlyCell(e ? Estimate(e->value) + (e->atBound ? " (at a bound)" : "") : QString()));
    parameters_->setItem(k, kError, ReadOnlyCell(e ? Short(e->standardError) : QString()));
    parameters_->setItem(k, kInterval,
                         ReadOnlyCell(e ? Short(e->low) + " .. " + Short(e->high) : QString()));
  }
  parameters_->resizeColumnsToContents();
  parameters_->horizontalHeader()->setStretchLastSection(true);
}

void TFitForm::runClick() {
  discardPosterior();  // it belongs to the estimates this run replaces
  hasResult_ = false;
  result_ = {};
  fitStatus_ = Status::Ok();
  showParameters();
  summary_->clear();
  warnings_->hide();
  correlations_->clear();
  correlations_->setRowCount(0);
  correlations_->setColumnCount(0);
  plot_->setRecorder(nullptr);
  beginWork(Work::kFit, description_.starts, "start %v of %m", "Starting the fit...");
  const int threads = ProcessorCount();
  job_->start([this, threads](const std::atomic<bool>& stop) {
    FitResult result;
    const Status status = RunFit(
        model_, threads, stop,
        [this](const FitProgress& p) { job_->post([this, p] { showProgress(p); }); }, result);
    job_->post([this, status, result = std::move(result)]() mutable {
      fitStatus_ = status;
      result_ = std::move(result);
    });
  });
}

// The progress bar (`total` steps, shown in `format`) and the status at the
// start of work on the worker thread.
void TFitForm::beginWork(Work work, int total, const QString& format, const QString& status) {
  work_ = work;
  stopButton_->setToolTip(work == Work::kFit
                              ? "Stop the fit and keep the best estimates so far"
                              : "Stop the sampling and keep the samples of the steps done");
  progress_->setRange(0, total);
  progress_->setValue(0);
  progress_->setFormat(format);
  showStatus(status);
  setRunning(true);
  clock_.start();
}

void TFitForm::showProgress(const FitProgress& p) {
  progress_->setValue(p.start);
  if (job_->stopRequested()) return;  // the status says it is stopping
  showStatus(QString("Start %1 of %2, iteration %3: sum of squares %4, %5 runs, %6 elapsed")
                 .arg(p.start)
                 .arg(p.starts)
                 .arg(p.iteration)
                 .arg(Short(p.sumOfSquares))
                 .arg(p.runs)
                 .arg(Q(ClockText(clock_.elapsed() / 1000.0))));
}

void TFitForm::fitFinished() {
  setRunning(false);
  if (showFailure(fitStatus_, "The fit could not run the model: ")) return;
  hasResult_ = true;
  progress_->setValue(progress_->maximum());
  progress_->setFormat(result_.stopped ? "stopped" : "fitted");
  showResult();
  const QString seconds = Q(ClockText(clock_.elapsed() / 1000.0));
  showStatus(result_.stopped
                 ? "Stopped: the best estimates so far, after " + seconds +
                       ". Run again for a converged fit."
                 : "Fitted in " + seconds +
                       ". \"Apply to model\" writes the estimates into the open model.");
}

// Why the work failed (it threw, or returned `status`), after `what`, in the
// status line and an error message; false when it did not fail.
bool TFitForm::showFailure(const Status& status, const QString& what) {
  QString failure = job_->failure();
  if (failure.isEmpty() && !status.ok()) failure = Q(status.text());
  if (failure.isEmpty()) return false;
  progress_->setValue(0);
  progress_->setFormat("failed");
  showStatus(what + failure + ".");
  prompts_.showError(S(what + failure + "."));
  return true;
}

void TFitForm::showResult() {
  showParameters();
  showSummary();
  showCorrelations();
  plotCurves();
  setRunning(false);
}

void TFitForm::showSummary() {
  const FitResult& r = result_;
  summary_->setText(
      QString("R² %1, RMSE %2 (in the measured units), AIC %3; %4 measured points, %5 degrees "
              "of freedom; best of %6 (start %7, %8 iterations), %9 runs. Intervals from "
              "Student's t, %10; on a log scale symmetric in the logarithm.")
          .arg(Q(FormatFixed(r.rSquared, 8, 6)), Short(r.rmse), Q(FormatGeneral(r.aic, 6, 2)))
          .arg(model_.pointCount())
          .arg(r.degreesOfFreedom)
          .arg(description_.starts == 1 ? QString("1 start")
                                        : QString("%1 starts").arg(description_.starts))
          .arg(r.bestStart)
          .arg(r.iterations)
          .arg(r.runs)
          .arg(model_.withSd() ? QString("from the measured standard deviations")
                               : QString("scaled by the residual variance")));
  QStringList warnings;
  for (const std::string& warning : r.warnings)
    warnings << "Warning: " + Q(warning);
  warnings_->setText(warnings.join('\n'));
  warnings_->setVisible(!warnings.isEmpty());
}

void TFitForm::showCorrelations() {
  const int n = static_cast<int>(result_.estimates.size());
  // Numbered columns keep the matrix within the window; the rows name them.
  QStringList numbers, names;
  for (int i = 0; i < n; ++i) {
    numbers << QString::number(i + 1);
    names << QString("%1  %2").arg(i + 1).arg(Q(result_.estimates[i].name));
  }
  correlations_->setRowCount(n);
  correlations_->setColumnCount(n);
  correlations_->setHorizontalHeaderLabels(numbers);
  correlations_->setVerticalHeaderLabels(names);
  for (int i = 0; i < n && i < static_cast<int>(result_.correlation.size()); ++i)
    for (int j = 0; j < n && j < static_cast<int>(result_.correlation[i].size()); ++j) {
      const double c = result_.correlation[i][j];
      QTableWidgetItem* item = ReadOnlyCell(Q(FormatFixed(c, 4, 3)));
      if (i != j && std::abs(c) > 0.99) item->setForeground(QColor("#a40000"));
      correlations_->setItem(i, j, item);
    }
  correlations_->resizeColumnsToContents();
}

// Each measured series as points and its fitted values as a line, in the
// table of the output column it was matched to.
void TFitForm::plotCurves() {
  const FitCurves curves = MakeFitCurves(model_, result_.predicted);
  const std::vector<MatchedSeries>& series = model_.series();
  std::vector<OutputColumn> columns[2];    // concentration, flux
  std::vector<std::pair<int, int>> place;  // per series: table, column of its measured values
  for (const MatchedSeries& s : series) {
    const OutputColumn header = ColumnOfHeader(s.measured.header);
    std::vector<OutputColumn>& table = columns[s.fluxTable ? 1 : 0];
    place.push_back({s.fluxTable ? 1 : 0, static_cast<int>(table.size())});
    table.push_back({"measured " + header.name, header.unit});
    table.push_back({"fitted " + header.name, header.unit});
  }
  plot_->setRecorder(nullptr);
  shown_.Reset(columns[0], columns[1]);
  for (std::size_t row = 0; row < curves.times.size(); ++row) {
    std::vector<double> values[2];
    for (std::size_t s = 0; s < series.size(); ++s) {
      values[place[s].first].push_back(curves.measured[s][row]);
      values[place[s].first].push_back(curves.fitted[s][row]);
    }
    shown_.Receive(OutputRow{curves.times[row], values[0], values[1]});
  }
  plot_->setRecorder(&shown_);
  for (auto [table, column] : place) {
    const PlotTable which = table == 0 ? PlotTable::Concentration : PlotTable::Flux;
    plot_->setColumnStyle(which, column, CurveStyle::Points);
    plot_->setColumnTicked(which, column, true);
    plot_->setColumnTicked(which, column + 1, true);
  }
  plot_->chart()->setTitle("Measured and fitted: " + Q(description_.model.filename().string()));
  plot_->setSaveLocation(Q(description_.file.parent_path().string()),
                         Q(description_.model.stem().string() + " fit"));
}

void TFitForm::jobFinished() {
  if (work_ == Work::kFit)
    fitFinished();
  else
    posteriorFinished();
}

// Asks for the sampler's settings, then samples.
void TFitForm::posteriorClick() {
  if (!hasResult_ || running()) return;
  const std::atomic<bool> never{false};
  const int sampled = PosteriorDensity(model_, result_, never).dimensions();
  TPosteriorSettingsForm form(posteriorSettings_, sampled, this);
  if (form.exec() != QDialog::Accepted) return;
  posteriorSettings_ = form.settings();
  samplePosterior(posteriorSettings_);
}

void TFitForm::samplePosterior(const PosteriorSettings& settings) {
  discardPosterior();
  posteriorStatus_ = Status::Ok();
  beginWork(Work::kPosterior, settings.steps, "step %v of %m",
            "Starting the walkers around the estimates...");
  const int threads = ProcessorCount();
  job_->start([this, settings, threads](const std::atomic<bool>& stop) {
    PosteriorResult posterior;
    const Status status = SamplePosterior(
        model_, result_, settings, threads, stop,
        [this](const PosteriorProgress& p) { job_->post([this, p] { showPosteriorProgress(p); }); },
        posterior);
    job_->post([this, status, posterior = std::move(posterior)]() mutable {
      posteriorStatus_ = status;
      posterior_ = std::move(posterior);
    });
  });
}

void TFitForm::showPosteriorProgress(const PosteriorProgress& p) {
  progress_->setValue(p.step);
  if (job_->stopRequested()) return;  // the status says it is stopping
  showStatus(QString("Step %1 of %2: acceptance %3, about %4 runs, %5 elapsed")
                 .arg(p.step)
                 .arg(p.steps)
                 .arg(Q(FormatFixed(p.acceptance, 3, 2)))
                 .arg(CountText(static_cast<long long>(p.step) * posteriorSettings_.walkers))
                 .arg(Q(ClockText(clock_.elapsed() / 1000.0))));
}

void TFitForm::posteriorFinished() {
  setRunning(false);
  if (showFailure(posteriorStatus_, "The posterior could not be sampled: ")) return;
  if (posterior_.sampleCount() == 0) {  // stopped within the burn-in: nothing to show or save
    progress_->setFormat("stopped at step %v of %m");
    showStatus(QString("Stopped after %1 of %2 steps, within the burn-in of %3: no samples were "
                       "kept. Sample again, with a shorter burn-in or to the end.")
                   .arg(CountText(posterior_.steps), CountText(posterior_.stepsAsked),
                        CountText(posteriorSettings_.burnIn)));
    posterior_ = {};
    return;
  }
  hasPosterior_ = true;
  progress_->setFormat(posterior_.stopped ? "stopped at step %v of %m" : "sampled");
  posteriorPage_->showPosterior(model_, posterior_);
  results_->addTab(posteriorPage_, "Posterior");
  results_->addTab(posteriorPage_->pairsPlot(), "Pairs plot");
  results_->setCurrentWidget(posteriorPage_);
  setRunning(false);
  const QString seconds = Q(ClockText(clock_.elapsed() / 1000.0));
  showStatus(posterior_.stopped
                 ? QString("Stopped after %1 of %2 steps, %3: the posterior of the samples so far. "
                           "Sample again for the whole chain.")
                       .arg(CountText(posterior_.steps), CountText(posterior_.stepsAsked), seconds)
                 : "Sampled in " + seconds + ". \"Save results...\" also writes " + kPosteriorFile +
                       " and " + kPairsPlotFile + ".");
}

// A posterior belongs to the estimates it was sampled from.
void TFitForm::discardPosterior() {
  hasPosterior_ = false;
  posterior_ = {};
  const QWidget* pages[] = {posteriorPage_, posteriorPage_->pairsPlot()};
  for (const QWidget* page : pages)
    if (const int tab = results_->indexOf(page); tab >= 0) results_->removeTab(tab);
}

void TFitForm::stopClick() {
  if (!running() || job_->stopRequested()) return;
  job_->requestStop();
  stopButton_->setEnabled(false);
  showStatus(work_ == Work::kFit
                 ? "Stopping after the iteration at hand; the best estimates so far will be "
                   "shown..."
                 : "Stopping after the step at hand; the samples so far will be shown...");
}

// The files the command line's fit writes, into a folder of the user's
// choice; files of an earlier fit there are replaced only after asking.
void TFitForm::saveClick() {
  if (!hasResult_) return;
  const std::optional<fs::path> folder =
      prompts_.chooseFolder("Folder for the fit's results", description_.file.parent_path());
  if (!folder) return;
  const bool earlier = std::any_of(std::begin(kFitFiles), std::end(kFitFiles),
                                   [&](const char* name) { return fs::exists(*folder / name); });
  if (earlier && !prompts_.confirm("The folder " + folder->string() +
                                   " holds the results of an earlier fit. Replace them?"))
    return;
  FolderLock lock;
  FitFilesWritten files;
  Status status = MakeOutputFolder(*folder);
  if (status.ok()) status = lock.Take(*folder, "the fit's results");
  if (status.ok())
    status = WriteFitFiles(model_, result_, *folder, false, files,
                           hasPosterior_ ? &posterior_ : nullptr);
  if (!status.ok()) {
    prompts_.showError("The fit's results could not be written: " + status.reason());
    return;
  }
  QStringList names;
  for (const fs::path& file : files.written)
    names.append(Q(file.filename().string()));
  showStatus("Wrote " + names.join(", ") + " into " + Q(folder->string()) + ".");
}

// The prediction's own window, drawing from the posterior when one was sampled.
void TFitForm::predictClick() {
  if (!hasResult_ || running()) return;
  TPredictForm form({model_, result_, hasPosterior_ ? &posterior_ : nullptr},
                    {session_.labelSet(), session_.folders().program / "corvane-cli"}, prompts_,
                    this);
  form.exec();
}

void TFitForm::applyClick() {
  if (!hasResult_) return;
  const std::string question =
      "Write the " + std::to_string(result_.estimates.size()) +
      " estimates into the model open in the main window" +
      (session_.ModelFname().empty() ? ""
                                     : " (" + session_.ModelFname().filename().string() + ")") +
      "? Save the model afterwards to keep them.";
  if (!prompts_.confirm(question)) return;
  ModelDocument document = session_.document();
  if (Status status = ApplyEstimates(description_, result_.values(), document); !status.ok()) {
    prompts_.showError("The open model cannot take the estimates, and it was left as it was: " +
                       status.text());
    return;
  }
  session_.edit() = std::move(document);
  applied_ = true;
  showStatus("The estimates were written into the open model; save it to keep them.");
}

// Escape and the window's close box stop a running fit first.
void TFitForm::reject() {
  if (running())
    stopClick();
  else
    QDialog::reject();
}

void TFitForm::setRunning(bool running) {
  run_->setEnabled(!running);
  stopButton_->setEnabled(running);
  posteriorButton_->setEnabled(!running && hasResult_);
  save_->setEnabled(!running && hasResult_);
  save_->setToolTip("Write the estimates, the measured and fitted values and the report" +
                    QString(hasPosterior_ ? ", and the posterior's samples and pairs plot" : "") +
                    " into a folder (" + SavedFileNames(hasPosterior_) + ")");
  predict_->setEnabled(!running && hasResult_);
  apply_->setEnabled(!running && hasResult_);
}

void TFitForm::showStatus(const QString& text) {
  status_->setText(text);
}

}  // namespace corvane
