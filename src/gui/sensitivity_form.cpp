#include "gui/sensitivity_form.h"

#include <QChart>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/clock_text.h"
#include "common/folder_lock.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/number_test.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "gui/stiff_run_settings.h"
#include "sensitivity/sensitivity_files.h"
#include "session/session.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The input list's columns.
enum InputColumn { kInputColumn, kValueColumn, kUnitColumn };
// An input row's name (table, component, row) in its first column.
constexpr int kNameRole = Qt::UserRole;
// An output's table (0 concentrations, 1 mass fluxes) and column in the chooser.
constexpr int kTableRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

enum CoefficientChoice { kNormalised, kAbsolute };


// The unit of dy/dp: the output's per the input's.
QString AbsoluteUnit(const OutputColumn& output, const std::string& inputUnit) {
  QString unit = Q(output.unit).trimmed();
  if (unit.startsWith('(') && unit.endsWith(')')) unit = unit.mid(1, unit.size() - 2);
  if (inputUnit.empty() || inputUnit == "-") return unit;
  return unit.isEmpty() ? "per " + Q(inputUnit) : unit + " per " + Q(inputUnit);
}

// Seconds with a decimal while they are few ("0.4 s"), as a clock reads them after.
QString ElapsedText(double seconds) {
  return seconds < 60 ? QString("%1 s").arg(seconds, 0, 'f', 1) : Q(ClockText(seconds));
}

QString LayersDescription(const LayerResolution& layers) {
  switch (layers.kind) {
    case LayerResolutionKind::kModel:
      return "the model's own ten slices per layer";
    case LayerResolutionKind::kConverged:
      return "layers converged (finer until no output changes by 1e-4)";
    case LayerResolutionKind::kSlices:
      break;
  }
  return QString("%1 slices per layer").arg(layers.slices);
}

// A cell's number in six significant digits ("1E-06" for
// "9.9999999999999995e-07"); a text that is not a number as it stands.
QString ShownValue(const std::string& text) {
  const std::optional<double> value = ParseNumber(text);
  return value ? Q(FormatGeneral(*value, 6, 2)) : Q(text);
}

QString NameKeyOf(const InputName& name) {
  return QStringList{Q(name.table), Q(name.component), Q(name.row)}.join(QChar(0x1f));
}

InputName NameOf(const QTreeWidgetItem* item) {
  const QStringList parts = item->data(kInputColumn, kNameRole).toStringList();
  if (parts.size() != 3) return {};
  return {S(parts[0]), S(parts[1]), S(parts[2])};
}

bool IsInput(const QTreeWidgetItem* item) {
  return item->data(kInputColumn, kNameRole).toStringList().size() == 3;
}

// Every input row of the list, in its order.
std::vector<QTreeWidgetItem*> InputItems(QTreeWidget* tree) {
  std::vector<QTreeWidgetItem*> items;
  std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
    if (IsInput(item)) items.push_back(item);
    for (int i = 0; i < item->childCount(); ++i)
      visit(item->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    visit(tree->topLevelItem(i));
  return items;
}

// A group's key: its text and its parent's, so that components of the same
// name in two tables stay apart.
QString GroupKey(const QTreeWidgetItem* item) {
  return item->parent()
             ? item->parent()->text(kInputColumn) + QChar(0x1f) + item->text(kInputColumn)
             : item->text(kInputColumn);
}

}  // namespace

TSensitivityForm::TSensitivityForm(Session& session, const StiffRunSettings& settings,
                                   Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      session_(session),
      settings_(settings),
      prompts_(prompts),
      job_(new BackgroundJob(this)) {
  setObjectName("TSensitivityForm");
  setWindowTitle("Sensitivity");
  connect(job_, &BackgroundJob::finished, this, &TSensitivityForm::studyFinished);

  auto* about = new QWidget(this);
  auto* fields = new QFormLayout(about);
  fields->setContentsMargins(0, 0, 0, 0);
  model_ = new QLabel(about);
  model_->setObjectName("ModelLabel");
  fields->addRow("Model:", model_);
  solver_ = new QLabel(about);
  solver_->setObjectName("SolverLabel");
  solver_->setToolTip("Choose the layers and the tolerance in the main window's Simulate menu");
  fields->addRow("Solver:", solver_);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar");
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat("not run yet");
  status_ = new QLabel(this);
  status_->setObjectName("StatusLabel");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Room for a message of two lines, so that the list does not move when one comes.
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing());

  auto* splitter = new QSplitter(this);
  splitter->setObjectName("SensitivitySplitter");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(newInputsPanel());
  splitter->addWidget(newResultsPanel());
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({400, 960});

  run_ = Button("RunButton", "Run",
                "Run the model with the sensitivity equations of the checked inputs (stiff solver)",
                this);
  connect(run_, &QPushButton::clicked, this, &TSensitivityForm::runClick);
  stopButton_ = Button("StopButton", "Stop", "Stop the run; nothing of it is kept", this);
  connect(stopButton_, &QPushButton::clicked, this, &TSensitivityForm::stopClick);
  save_ =
      Button("SaveButton", "Save...",
             "Write the coefficients of every output into a folder: sensitivities.csv (d ln y / "
             "d ln p), sensitivities-absolute.csv (dy/dp) and sensitivity-report.txt",
             this);
  connect(save_, &QPushButton::clicked, this, &TSensitivityForm::saveClick);
  auto* close = Button("CloseButton", "Close", "", this);
  connect(close, &QPushButton::clicked, this, &TSensitivityForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run_);
  buttons->addWidget(stopButton_);
  buttons->addWidget(save_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  // No button is the default: Enter in the filter neither runs nor unchecks.
  for (QPushButton* button : findChildren<QPushButton*>())
    button->setAutoDefault(false);

  showModelLine();
  solverSettingsChanged();
  fillInputs();
  setRunning(false);
  showStatus("Check the inputs to study, then Run.");
  // Room for the list, and for the plot with its legend, within the screen.
  QSize size(1360, 820);
  if (screen()) size = size.boundedTo(screen()->availableGeometry().size() * 0.95);
  resize(size);
  CentreOnScreen(this);
}

TSensitivityForm::~TSensitivityForm() {
  // Stops a running study and waits for it before the window's parts go.
  delete job_;
}

QWidget* TSensitivityForm::newInputsPanel() {
  auto* panel = new QWidget(this);
  filter_ = new QLineEdit(panel);
  filter_->setObjectName("InputFilter");
  filter_->setPlaceholderText("Filter: a table, component or row");
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, this, &TSensitivityForm::filterInputs);

  inputs_ = new QTreeWidget(panel);
  inputs_->setObjectName("InputList");
  inputs_->setColumnCount(3);
  inputs_->setHeaderLabels({"Input", "Value", "Unit"});
  inputs_->setSelectionMode(QAbstractItemView::SingleSelection);
  inputs_->setToolTip("Check the inputs whose sensitivities to compute");
  inputs_->header()->setStretchLastSection(false);
  inputs_->header()->setSectionResizeMode(kInputColumn, QHeaderView::Stretch);
  inputs_->header()->setSectionResizeMode(kValueColumn, QHeaderView::ResizeToContents);
  inputs_->header()->setSectionResizeMode(kUnitColumn, QHeaderView::ResizeToContents);
  connect(inputs_, &QTreeWidget::itemChanged, this, &TSensitivityForm::countChecked);

  checkedCount_ = new QLabel(panel);
  checkedCount_->setObjectName("CheckedCount");
  auto* uncheck = Button("UncheckAll", "Uncheck all", "Uncheck every input", panel);
  connect(uncheck, &QPushButton::clicked, this, [this] {
    for (QTreeWidgetItem* item : InputItems(inputs_))
      item->setCheckState(kInputColumn, Qt::Unchecked);
  });
  auto* foot = new QHBoxLayout;
  foot->addWidget(checkedCount_, 1);
  foot->addWidget(uncheck);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel("Inputs to study:", panel));
  layout->addWidget(filter_);
  layout->addWidget(inputs_, 1);
  layout->addLayout(foot);
  return panel;
}

QWidget* TSensitivityForm::newResultsPanel() {
  auto* panel = new QWidget(this);
  output_ = new QComboBox(panel);
  output_->setObjectName("OutputChoice");
  output_->setToolTip("The output column whose sensitivities to plot");
  output_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(output_, &QComboBox::activated, this, &TSensitivityForm::showOutput);
  kind_ = new QComboBox(panel);
  kind_->setObjectName("CoefficientChoice");
  kind_->addItem("d ln y / d ln p (normalised)");
  kind_->addItem("dy/dp (absolute)");
  kind_->setToolTip(
      "Normalised: the relative change of the output per relative change of the input, "
      "undefined where the output is 0. Absolute: in the output's unit per the input's unit.");
  connect(kind_, &QComboBox::activated, this, [this] { showOutput(output_->currentIndex()); });
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel("Output:", panel));
  choices->addWidget(output_);
  choices->addSpacing(16);
  choices->addWidget(new QLabel("Coefficient:", panel));
  choices->addWidget(kind_);
  choices->addStretch(1);

  plot_ = new TPlotView(prompts_, panel);
  plot_->setObjectName("SensitivityPlot");
  // The curves' list is short (one entry per input): the chart takes the room.
  if (auto* curves = plot_->findChild<QSplitter*>("PlotSplitter")) curves->setSizes({230, 730});
  plot_->setTableQuantity(PlotTable::Concentration, "Inputs", "d ln y / d ln p");

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(choices);
  layout->addWidget(plot_, 1);
  return panel;
}

// ---- The inputs

void TSensitivityForm::fillInputs() {
  std::vector<OfferedInput> offered = OfferedInputs(session_.document());
  const bool sameList = offered.size() == offered_.size() &&
                        std::equal(offered.begin(), offered.end(), offered_.begin(),
                                   [](const OfferedInput& a, const OfferedInput& b) {
                                     return NameKeyOf(a.name) == NameKeyOf(b.name) &&
                                            a.column == b.column && a.group == b.group;
                                   });
  const bool blocked = inputs_->blockSignals(true);
  if (sameList) {
    // An edit of a value: the rows stay where they are, ticked as they were.
    const std::vector<QTreeWidgetItem*> items = InputItems(inputs_);
    for (std::size_t i = 0; i < offered.size() && i < items.size(); ++i) {
      items[i]->setText(kValueColumn, ShownValue(offered[i].value));
      items[i]->setToolTip(kValueColumn, Q(offered[i].value));
      items[i]->setText(kUnitColumn, Q(offered[i].unit));
      const bool available = offered[i].unavailable.empty();
      items[i]->setDisabled(!available);
      items[i]->setToolTip(kInputColumn, Q(available ? offered[i].hint : offered[i].unavailable));
      if (!available) items[i]->setCheckState(kInputColumn, Qt::Unchecked);
    }
  } else {
    std::set<QString> checked, collapsed;
    for (QTreeWidgetItem* item : InputItems(inputs_))
      if (item->checkState(kInputColumn) == Qt::Checked) checked.insert(NameKeyOf(NameOf(item)));
    std::function<void(QTreeWidgetItem*)> noteCollapsed = [&](QTreeWidgetItem* item) {
      if (IsInput(item)) return;
      if (!item->isExpanded()) collapsed.insert(GroupKey(item));
      for (int i = 0; i < item->childCount(); ++i)
        noteCollapsed(item->child(i));
    };
    for (int i = 0; i < inputs_->topLevelItemCount(); ++i)
      noteCollapsed(inputs_->topLevelItem(i));

    inputs_->clear();
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* component = nullptr;
    int componentColumn = 0;
    for (const OfferedInput& input : offered) {
      if (!group || group->text(kInputColumn) != Q(input.group)) {
        group = new QTreeWidgetItem(inputs_, {Q(input.group)});
        group->setFlags(Qt::ItemIsEnabled);
        component = nullptr;
      }
      QTreeWidgetItem* parent = group;
      if (input.column > 0) {
        if (!component || componentColumn != input.column) {
          componentColumn = input.column;
          component = new QTreeWidgetItem(group, {Q(input.name.component)});
          component->setFlags(Qt::ItemIsEnabled);
        }
        parent = component;
      }
      auto* item =
          new QTreeWidgetItem(parent, {Q(input.name.row), ShownValue(input.value), Q(input.unit)});
      item->setData(kInputColumn, kNameRole,
                    QStringList{Q(input.name.table), Q(input.name.component), Q(input.name.row)});
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      const bool available = input.unavailable.empty();
      item->setCheckState(kInputColumn, available && checked.contains(NameKeyOf(input.name))
                                            ? Qt::Checked
                                            : Qt::Unchecked);
      item->setDisabled(!available);
      item->setToolTip(kInputColumn, Q(available ? input.hint : input.unavailable));
      item->setTextAlignment(kValueColumn, Qt::AlignRight | Qt::AlignVCenter);
      item->setToolTip(kValueColumn, Q(input.value));  // as the model holds it
    }
    inputs_->expandAll();
    std::function<void(QTreeWidgetItem*)> collapse = [&](QTreeWidgetItem* item) {
      if (IsInput(item)) return;
      if (collapsed.contains(GroupKey(item))) item->setExpanded(false);
      for (int i = 0; i < item->childCount(); ++i)
        collapse(item->child(i));
    };
    for (int i = 0; i < inputs_->topLevelItemCount(); ++i)
      collapse(inputs_->topLevelItem(i));
  }
  inputs_->blockSignals(blocked);
  offered_ = std::move(offered);
  filterInputs(filter_->text());
  countChecked();
}

// Shows the rows whose text, component or table holds the filter's text, and
// every row of a component or table whose own name holds it.
void TSensitivityForm::filterInputs(const QString& text) {
  const QString wanted = text.trimmed();
  std::function<bool(QTreeWidgetItem*, bool)> show = [&](QTreeWidgetItem* item, bool shown) {
    const bool match =
        shown || wanted.isEmpty() || item->text(kInputColumn).contains(wanted, Qt::CaseInsensitive);
    bool any = IsInput(item) && match;
    for (int i = 0; i < item->childCount(); ++i)
      any = show(item->child(i), match) || any;
    item->setHidden(!any);
    return any;
  };
  for (int i = 0; i < inputs_->topLevelItemCount(); ++i)
    show(inputs_->topLevelItem(i), false);
}

void TSensitivityForm::countChecked() {
  const std::vector<QTreeWidgetItem*> items = InputItems(inputs_);
  const auto checked = std::count_if(items.begin(), items.end(), [](QTreeWidgetItem* item) {
    return item->checkState(kInputColumn) == Qt::Checked;
  });
  checkedCount_->setText(QString("%1 of %2 inputs checked").arg(checked).arg(items.size()));
  setRunning(running());
}

bool TSensitivityForm::setInputChecked(const InputName& name, bool checked) {
  for (QTreeWidgetItem* item : InputItems(inputs_))
    if (NameKeyOf(NameOf(item)) == NameKeyOf(name)) {
      if (item->isDisabled()) return false;
      item->setCheckState(kInputColumn, checked ? Qt::Checked : Qt::Unchecked);
      return true;
    }
  return false;
}

std::vector<InputName> TSensitivityForm::checkedInputs() const {
  std::vector<InputName> names;
  for (QTreeWidgetItem* item : InputItems(inputs_))
    if (item->checkState(kInputColumn) == Qt::Checked && !item->isDisabled())
      names.push_back(NameOf(item));
  return names;
}

void TSensitivityForm::modelChanged() {
  showModelLine();
  fillInputs();
}

void TSensitivityForm::showModelLine() {
  const fs::path& file = session_.ModelFname();
  QString text = file.empty() ? QString("the new model") : Q(file.filename().string());
  text += hasResult_ && session_.revision() != studiedRevision_
              ? "  (changed since the study shown: Run again to update it)"
              : "  (as it stands in the main window when Run is pressed)";
  model_->setText(text);
  model_->setToolTip(Q(file.string()));
}

void TSensitivityForm::solverSettingsChanged() {
  solver_->setText(QString("stiff (BDF), relative tolerance %1, %2")
                       .arg(settings_.relativeTolerance, 0, 'g')
                       .arg(LayersDescription(settings_.layers)));
}

// ---- The study

void TSensitivityForm::runClick() {
  if (running()) return;
  const std::vector<InputName> names = checkedInputs();
  if (names.empty()) {
    showStatus("Check at least one input first.");
    return;
  }
  // The results head a column per input by its title.
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (InputTitle(names[earlier]) == InputTitle(names[i])) {
        const QString where = names[earlier].table == names[i].table
                                  ? QString("twice in \"%1\"").arg(Q(names[i].table))
                                  : QString("in both \"%1\" and \"%2\"")
                                        .arg(Q(names[earlier].table), Q(names[i].table));
        showFault(QString("\"%1\" is checked %2, and its results would bear the same title "
                          "twice: study them apart, or rename one of the components.")
                      .arg(Q(InputTitle(names[i])), where));
        return;
      }
  SolverSettings settings;
  settings.solver = Solver::kBdf;
  settings.relativeTolerance = settings_.relativeTolerance;
  settings.layers = settings_.layers;
  // The study runs on a copy, so that the model may be edited meanwhile.
  const ModelDocument document = session_.document();
  studiedRevision_ = session_.revision();

  hasResult_ = false;
  study_ = {};
  studyStatus_ = Status::Ok();
  output_->clear();
  plot_->setRecorder(nullptr);
  plot_->chart()->setTitle("");
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setFormat("%p %");
  showModelLine();
  solverSettingsChanged();
  showStatus(QString("Running the model with the sensitivity equations of %1 %2%3...")
                 .arg(names.size())
                 .arg(names.size() == 1 ? "input" : "inputs")
                 .arg(settings.layers.kind == LayerResolutionKind::kConverged
                          ? ", after a run that finds the converged grid"
                          : ""));
  clock_.start();
  job_->start([this, runner = runner_, document, names, settings](const std::atomic<bool>& stop) {
    SensitivityStudy study;
    const Status status = runner(
        document, names, settings, stop,
        [this](const RunProgress& progress) {
          job_->post([this, progress] { showProgress(progress); });
        },
        study);
    job_->post([this, status, study = std::move(study)]() mutable {
      studyStatus_ = status;
      study_ = std::move(study);
    });
  });
  setRunning(true);  // after the start, which clears the last stop
}

void TSensitivityForm::showProgress(const RunProgress& progress) {
  progress_->setValue(
      static_cast<int>(std::lround(1000 * std::clamp(progress.fraction, 0.0, 1.0))));
  if (job_->stopRequested()) return;  // the status says it is stopping
  showStatus(QString("Running: output point %1 of %2, t = %3 h, %4 elapsed...")
                 .arg(progress.point)
                 .arg(progress.points)
                 .arg(progress.reached, 0, 'g', 4)
                 .arg(ElapsedText(clock_.elapsed() / 1000.0)));
}

void TSensitivityForm::studyFinished() {
  setRunning(false);
  QString failure = job_->failure();
  if (failure.isEmpty() && !studyStatus_.ok()) {
    failure = Q(studyStatus_.text());
    if (!studyStatus_.detail().empty()) failure += " (" + Q(studyStatus_.detail()) + ")";
  }
  if (job_->stopRequested() && !failure.isEmpty() && job_->failure().isEmpty()) {
    study_ = {};
    progress_->setValue(0);
    progress_->setFormat("stopped");
    showStatus("Stopped: a study that did not finish shows nothing. Run again to start over.");
    return;
  }
  if (!failure.isEmpty()) {
    study_ = {};
    progress_->setValue(0);
    progress_->setFormat("failed");
    // The core names a compile's fault without where it lies; the main
    // window's compile shows that.
    const CompileResult& compiled = session_.Compile();
    if (!compiled.outcome.ok() && compiled.outcome.status.text() == studyStatus_.text())
      failure += " Compile (F7) in the main window shows where.";
    showFault("The sensitivities could not be computed: " + failure);
    return;
  }
  hasResult_ = true;
  progress_->setValue(progress_->maximum());
  progress_->setFormat("done");
  fillOutputChoice();
  showModelLine();
  if (output_->count() == 0) {
    showStatus(
        "The run wrote no output: choose the output data types on the main window's "
        "Conditions page (Select output), then Run again.",
        true);
    return;
  }
  showStatus(QString("Solved in %1 with %2 slices per layer%3 (%4 steps of the stiff solver). "
                     "Choose an output to plot; Save... writes the coefficients of every output.")
                 .arg(ElapsedText(clock_.elapsed() / 1000.0))
                 .arg(study_.resolution.slicesPerLayer)
                 .arg(study_.grid.extrapolated ? ", converged" : "")
                 .arg(study_.run.steps));
}

void TSensitivityForm::showFault(const QString& text) {
  showStatus(text, true);
  // The input a message names, in quotes, is shown in the list.
  for (QTreeWidgetItem* item : InputItems(inputs_))
    if (item->checkState(kInputColumn) == Qt::Checked &&
        text.contains(QString("\"%1\"").arg(Q(InputTitle(NameOf(item)))))) {
      inputs_->setCurrentItem(item);
      inputs_->scrollToItem(item);
      break;
    }
}

// The concentration columns, then the mass fluxes, named as their headers.
void TSensitivityForm::fillOutputChoice() {
  output_->clear();
  const RecordedTable* tables[] = {&study_.outputs.concentration, &study_.outputs.flux};
  for (int table = 0; table < 2; ++table) {
    const std::vector<OutputColumn>& columns = tables[table]->columns;
    if (table == 1 && !columns.empty() && output_->count() > 0)
      output_->insertSeparator(output_->count());
    for (std::size_t column = 0; column < columns.size(); ++column) {
      output_->addItem(CurveName(columns[column]));
      output_->setItemData(output_->count() - 1, table, kTableRole);
      output_->setItemData(output_->count() - 1, static_cast<int>(column), kColumnRole);
    }
  }
  setRunning(false);
  if (output_->count() > 0) showOutput(0);
}

void TSensitivityForm::showOutput(int index) {
  if (!hasResult_ || index < 0 || index >= output_->count()) return;
  const QVariant tableData = output_->itemData(index, kTableRole);
  if (!tableData.isValid()) return;  // the separator
  const bool flux = tableData.toInt() == 1;
  const std::size_t column = output_->itemData(index, kColumnRole).toInt();
  const RecordedTable& outputs = flux ? study_.outputs.flux : study_.outputs.concentration;
  const std::vector<RecordedTable>& derivatives =
      flux ? study_.outputs.fluxDerivatives : study_.outputs.concentrationDerivatives;
  if (column >= outputs.columns.size()) return;
  const bool absolute = kind_->currentIndex() == kAbsolute;

  std::vector<OutputColumn> curves;
  for (std::size_t i = 0; i < study_.inputs.size(); ++i)
    curves.push_back({study_.inputs[i],
                      absolute ? S(AbsoluteUnit(outputs.columns[column], study_.units[i])) : ""});
  plot_->setRecorder(nullptr);
  shown_.Reset(curves, {});
  std::vector<double> row(curves.size());
  for (std::size_t r = 0; r < outputs.times.size(); ++r) {
    for (std::size_t i = 0; i < curves.size(); ++i) {
      const double d = derivatives[i].values[column][r];
      row[i] = absolute ? d : NormalisedSensitivity(d, study_.values[i], outputs.values[column][r]);
    }
    shown_.Receive(OutputRow{outputs.times[r], row, {}});
  }
  const QString quantity = absolute ? "dy/dp" : "d ln y / d ln p";
  plot_->setTableQuantity(PlotTable::Concentration, "Inputs", quantity);
  plot_->setRecorder(&shown_);
  if (!plot_->anyColumnTicked())
    for (std::size_t i = 0; i < curves.size(); ++i)
      plot_->setColumnTicked(PlotTable::Concentration, static_cast<int>(i), true);
  const QString name = CurveName(outputs.columns[column]);
  plot_->chart()->setTitle(QString("Sensitivity of %1 to each input: %2").arg(name, quantity));
  const fs::path& model = session_.ModelFname();
  plot_->setModelName(model.empty() ? "the new model" : Q(model.filename().string()));
  QString baseName = Q(model.stem().string() + " sensitivity " + outputs.columns[column].name);
  baseName.replace('/', '-');
  plot_->setSaveLocation(Q(model.parent_path().string()), baseName.trimmed());
  output_->setCurrentIndex(index);
}

void TSensitivityForm::stopClick() {
  if (!running() || job_->stopRequested()) return;
  job_->requestStop();
  stopButton_->setEnabled(false);
  showStatus("Stopping...");
}

// The files the study leaves, into a folder of the user's choice; files of an
// earlier study there are replaced only after asking.
void TSensitivityForm::saveClick() {
  if (!hasResult_) return;
  const fs::path& model = session_.ModelFname();
  const std::optional<fs::path> folder =
      prompts_.chooseFolder("Folder for the sensitivity files",
                            model.empty() ? session_.workFolder() : model.parent_path());
  if (!folder) return;
  const bool earlier = std::any_of(std::begin(kSensitivityFiles), std::end(kSensitivityFiles),
                                   [&](const char* name) { return fs::exists(*folder / name); });
  if (earlier &&
      !prompts_.confirm("The folder " + folder->string() +
                        " holds the files of an earlier sensitivity study. Replace them?"))
    return;
  FolderLock lock;
  std::vector<fs::path> written;
  Status status = MakeOutputFolder(*folder);
  if (status.ok()) status = lock.Take(*folder, "the sensitivity files");
  if (status.ok()) status = WriteSensitivityFiles(study_, *folder, written);
  if (!status.ok()) {
    showStatus("The sensitivity files could not be written: " + Q(status.reason()), true);
    return;
  }
  QStringList names;
  for (const fs::path& file : written)
    names.append(Q(file.filename().string()));
  showStatus("Wrote " + names.join(", ") + " into " + Q(folder->string()) + ".");
}

// Escape, Close and the close box stop a running study; the main window
// releases the window, which waits for the study to end.
void TSensitivityForm::reject() {
  if (running()) stopClick();
  QDialog::reject();
}

void TSensitivityForm::setRunning(bool running) {
  SetAvailable(run_, !running && !checkedInputs().empty(),
               running ? "A study is running" : "Check at least one input first");
  stopButton_->setEnabled(running && !job_->stopRequested());
  save_->setEnabled(!running && hasResult_);
  output_->setEnabled(!running && output_->count() > 1);
  kind_->setEnabled(!running && hasResult_);
}

void TSensitivityForm::showStatus(const QString& text, bool fault) {
  status_->setText(text);
  status_->setStyleSheet(fault ? "color: #a40000;" : "");
}

}  // namespace corvane
