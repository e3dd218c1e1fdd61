// Tools "Sensitivity...": the open model's numeric inputs listed and checked,
// a study run on a worker thread, each output's coefficients plotted over
// time (normalised and absolute) and saved as the command line saves them;
// Stop and closing end a running study; a refused input and a model that
// does not compile show the core's message in the window.
#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <thread>

#include "common/csv_fields.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/table_descriptions.h"
#include "gui/offscreen_test_main.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "gui/sensitivity_form.h"
#include "gui/window_fixture.h"
#include "sensitivity/sensitivity_files.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSources = "Diffusional sources";
const InputName kBoardInitial{kSources, "Board", "Initial concentration"};
const InputName kBoardDiffusion{kSources, "Board", "Diffusion coefficient in material"};

fs::path Demo(const WindowFixture& fixture, const char* name) {
  return fixture.folder / "Corvane Work Folder" / "Demos" / name;
}

// Opens a demonstration and the sensitivity window from the Tools menu, once
// the model compiles.
TSensitivityForm* OpenWindow(WindowFixture& fixture, const char* demo) {
  if (!fixture.start()) return nullptr;
  fixture.form->openModelFile(Demo(fixture, demo));
  auto* action = fixture.find<QAction>("MI_Sensitivity");
  if (!QTest::qWaitFor([&] { return action->isEnabled(); }, 5000)) return nullptr;
  action->trigger();
  return fixture.form->findChild<TSensitivityForm*>();
}

// The list's row of an input: under its group (table) and component.
QTreeWidgetItem* InputItem(QTreeWidget* tree, const std::string& group,
                           const std::string& component, const std::string& row) {
  auto child = [](QTreeWidgetItem* parent, const std::string& text) -> QTreeWidgetItem* {
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == Q(text)) return parent->child(i);
    return nullptr;
  };
  QTreeWidgetItem* parent = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == Q(group)) parent = tree->topLevelItem(i);
  if (!component.empty()) parent = child(parent, component);
  return child(parent, row);
}

QTreeWidgetItem* InputItem(QTreeWidget* tree, const InputName& name) {
  return InputItem(tree, name.table, name.component, name.row);
}

void Check(QTreeWidget* tree, const InputName& name) {
  QTreeWidgetItem* item = InputItem(tree, name);
  QVERIFY2(item, qPrintable(Q(InputTitle(name))));
  item->setCheckState(0, Qt::Checked);
}

QList<QPointF> CurvePoints(QChart* chart, const QString& title) {
  QList<QPointF> points;
  for (QAbstractSeries* series : chart->series())
    if (auto* line = qobject_cast<QLineSeries*>(series); line && line->name() == title)
      points += line->points();
  return points;
}

// The study as the window runs it, held at its first progress report until
// it is asked to stop: a study that is surely running when Stop comes.
Status HoldUntilStopped(const ModelDocument& document, const std::vector<InputName>& names,
                        const SolverSettings& settings, const std::atomic<bool>& stop,
                        const std::function<void(const RunProgress&)>& progress,
                        SensitivityStudy& study) {
  return StudySensitivities(
      document, names, settings, stop,
      [&](const RunProgress& report) {
        progress(report);
        while (!stop)
          std::this_thread::yield();
      },
      study);
}

// The text of the chart's item that starts with `start` as the chart draws it:
// QtCharts shortens a text that has no room to "...".
QString DrawnText(QChart* chart, const QString& start) {
  for (QGraphicsItem* item : chart->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        text && text->isVisible() && text->toPlainText().startsWith(start))
      return text->toPlainText();
  return {};
}

void WaitUntilDone(TSensitivityForm* form) {
  QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 120000);
}

// The rows of one output of a saved sensitivity table: time and the column of
// `input`.
QList<QPointF> SavedRows(const fs::path& csv, const QString& output, const QString& input) {
  std::string text;
  if (!ReadFileBytes(csv, text).ok()) return {};
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return {};
  const std::vector<std::string> header = CsvFields(lines[0]);
  const auto column = std::find(header.begin(), header.end(), S(input)) - header.begin();
  QList<QPointF> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = CsvFields(lines[i]);
    if (fields.size() != header.size() || Q(fields[1]) != output) continue;
    rows.append(
        QPointF(std::stod(fields[0]), fields[column].empty() ? NAN : std::stod(fields[column])));
  }
  return rows;
}

}  // namespace

class SensitivityWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheModelsNumericInputs();
  void chamberStudyIsPlottedAndSaved();
  void stopAndCloseEndARunningStudy();
  void refusedInputAndFaultyModelShowTheCoreMessage();
  void componentsOfTheSameNameAreToldApart();
};

void SensitivityWindowTest::listsTheModelsNumericInputs() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  // The new model has no room volume: it does not compile, and nothing can be studied.
  auto* action = fixture.find<QAction>("MI_Sensitivity");
  QVERIFY(!CompileModel(fixture.form->document()).outcome.ok());
  QVERIFY(!action->isEnabled());

  fixture.form->openModelFile(Demo(fixture, "Particle board sealed after a month.svoc"));
  QTRY_VERIFY(action->isEnabled());
  action->trigger();
  auto* form = fixture.form->findChild<TSensitivityForm*>();
  QVERIFY(form);
  QVERIFY(form->isVisible() && !form->isModal());
  auto* tree = form->findChild<QTreeWidget*>("InputList");

  // Each row's value (in six digits) and unit; a row without a number cannot
  // be checked, and says why.
  const struct {
    const char* group;
    const char* component;
    const char* row;
    const char* value;
    const char* unit;
    bool available;
  } rows[] = {
      {"Building and conditions", "", "Room volume", "25", "m³", true},
      {"Building and conditions", "", "Base ventilation rate", "0.5", "1/h", true},
      {"Building and conditions", "", "Initial concentration in air", "0", "ug/m³", true},
      {kSources, "Varnish", "Thickness", "0.0002", "m", true},
      {kSources, "Varnish", "Removal time or encapsulation time", "720", "h", true},
      {kSources, "Varnish", "Initial concentration", "0", "ug/m³", true},
      {kSources, "Particle board", "Diffusion coefficient in material", "1E-10", "m²/h", true},
      {kSources, "Particle board", "Removal time or encapsulation time", "n.a.", "h", false},
      {kSources, "Particle board", "Initial concentration", "1E09", "ug/m³", true},
  };
  for (const auto& row : rows) {
    QTreeWidgetItem* item = InputItem(tree, row.group, row.component, row.row);
    QVERIFY2(item, row.row);
    QCOMPARE(item->text(1), QString(row.value));
    QCOMPARE(item->text(2), QString(row.unit));
    QCOMPARE(!item->isDisabled(), row.available);
    if (!row.available) QVERIFY(item->toolTip(0).contains("no number"));
  }
  // Texts and the ten slices one by one are not offered.
  for (const char* row : {"Name", "Side(s) exposed to air", "Initial concentration, slice 0"})
    QVERIFY2(!InputItem(tree, kSources, "Varnish", row), row);

  // The filter keeps the rows that match, or whose component or table does.
  auto* filter = form->findChild<QLineEdit*>("InputFilter");
  filter->setText("diffusion coeff");
  QVERIFY(!InputItem(tree, kSources, "Varnish", "Diffusion coefficient in material")->isHidden());
  QVERIFY(InputItem(tree, kSources, "Varnish", "Thickness")->isHidden());
  QVERIFY(InputItem(tree, "Building and conditions", "", "Room volume")->parent()->isHidden());
  filter->setText("particle board");
  QVERIFY(!InputItem(tree, kSources, "Particle board", "Thickness")->isHidden());
  QVERIFY(InputItem(tree, kSources, "Varnish", "Thickness")->isHidden());
  filter->clear();
  QVERIFY(!InputItem(tree, kSources, "Varnish", "Thickness")->isHidden());

  // An edit in the main window reaches the list, ticks kept; a model that no
  // longer compiles takes the menu entry away.
  Check(tree, {kSources, "Particle board", "Thickness"});
  QCOMPARE(form->checkedInputs().size(), std::size_t{1});
  // Enter in the filter neither runs the study, nor unchecks, nor closes.
  QTest::keyClick(filter, Qt::Key_Return);
  QVERIFY(!form->running() && form->isVisible());
  QCOMPARE(form->checkedInputs().size(), std::size_t{1});
  fixture.form->session().edit().roomVolume = "x";
  QTRY_COMPARE(InputItem(tree, "Building and conditions", "", "Room volume")->text(1),
               QString("x"));
  QVERIFY(InputItem(tree, "Building and conditions", "", "Room volume")->isDisabled());
  QCOMPARE(form->checkedInputs().size(), std::size_t{1});
  QTRY_VERIFY(!action->isEnabled());
}

void SensitivityWindowTest::chamberStudyIsPlottedAndSaved() {
  WindowFixture fixture;
  TSensitivityForm* form = OpenWindow(fixture, "Chamber test.svoc");
  QVERIFY(form);
  auto* tree = form->findChild<QTreeWidget*>("InputList");
  auto* run = form->findChild<QPushButton*>("RunButton");
  QVERIFY(!run->isEnabled());  // nothing checked yet
  Check(tree, kBoardInitial);
  Check(tree, kBoardDiffusion);
  QVERIFY(run->isEnabled());
  QTest::mouseClick(run, Qt::LeftButton);
  WaitUntilDone(form);
  auto* status = form->findChild<QLabel*>("StatusLabel");
  QVERIFY2(form->hasResult(), qPrintable(status->text()));
  QVERIFY2(status->text().startsWith("Solved in"), qPrintable(status->text()));

  // The concentrations, then the mass fluxes, named as their headers.
  const SensitivityStudy& study = form->study();
  auto* output = form->findChild<QComboBox*>("OutputChoice");
  QStringList expected;
  for (const OutputColumn& column : study.outputs.concentration.columns)
    expected << CurveName(column);
  const int fluxes = static_cast<int>(study.outputs.flux.columns.size());
  QVERIFY(fluxes > 0);
  for (const OutputColumn& column : study.outputs.flux.columns)
    expected << CurveName(column);
  QStringList shown;
  for (int i = 0; i < output->count(); ++i)
    if (output->itemData(i, Qt::UserRole).isValid()) shown << output->itemText(i);
  QCOMPARE(shown, expected);
  QCOMPARE(output->currentText(), QString("Air (ug/m3)"));

  // The air's content is linear in the board's initial content: a normalised
  // coefficient of 1 at every time after 0, where the air is still clean and
  // the coefficient undefined.
  auto* plot = form->findChild<TPlotView*>("SensitivityPlot");
  QChart* chart = plot->chart();
  const QString initial = "Board: Initial concentration";
  const QString diffusion = "Board: Diffusion coefficient in material";
  const QList<QPointF> unit = CurvePoints(chart, initial);
  const std::size_t rows = study.outputs.concentration.times.size();
  QCOMPARE(static_cast<std::size_t>(unit.size()), rows - 1);
  for (const QPointF& point : unit) {
    QVERIFY(point.x() > 0);
    QVERIFY2(std::abs(point.y() - 1) < 1e-6, qPrintable(QString::number(point.y(), 'g', 17)));
  }
  auto* valueAxis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
  QVERIFY(valueAxis && valueAxis->titleText().startsWith("d ln y / d ln p"));
  QCOMPARE(qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front())->titleText(),
           QString("time (h)"));
  QVERIFY(chart->title().contains("Air (ug/m3)"));

  // Save writes the three files; the plotted curves are their columns.
  const fs::path folder = fixture.folder / "sensitivity results";
  fixture.prompts.files = {folder};
  form->findChild<QPushButton*>("SaveButton")->click();
  for (const char* file : {kSensitivitiesFile, kAbsoluteSensitivitiesFile, kSensitivityReportFile})
    QVERIFY2(fs::exists(folder / file), file);
  QVERIFY(status->text().startsWith("Wrote"));
  for (const QString& input : {initial, diffusion}) {
    QList<QPointF> saved = SavedRows(folder / kSensitivitiesFile, "Air (ug/m3)", input);
    QCOMPARE(static_cast<std::size_t>(saved.size()), rows);
    QVERIFY(std::isnan(saved.front().y()));
    saved.removeFirst();
    QCOMPARE(CurvePoints(chart, input), saved);
  }

  // Absolute coefficients: dy/dC0 = y / C0 for the linear model, in the
  // output's unit per the input's.
  auto* kind = form->findChild<QComboBox*>("CoefficientChoice");
  kind->setCurrentIndex(1);
  emit kind->activated(1);
  const QList<QPointF> absolute = CurvePoints(chart, initial + " (ug/m3 per ug/m³)");
  QCOMPARE(static_cast<std::size_t>(absolute.size()), rows);
  for (std::size_t r = 1; r < rows; ++r) {
    const double air = study.outputs.concentration.values[0][r];
    QVERIFY(std::abs(absolute[r].y() * 5e7 / air - 1) < 1e-6);
  }
  QVERIFY(CurvePoints(chart, diffusion + " (ug/m3 per m²/h)").size() > 0);

  // A flux column shows its own curves, titled by its header.
  const int last = output->count() - 1;
  output->setCurrentIndex(last);
  emit output->activated(last);
  QVERIFY(chart->title().contains(expected.back()));
  QCOMPARE(CurvePoints(chart, initial + " (ug/m3 per ug/m³)").size(), 0);
  QVERIFY(!chart->series().isEmpty());

  // An edit of the model after the study: the window says that what it shows
  // is of the model as it was.
  auto* model = form->findChild<QLabel*>("ModelLabel");
  QVERIFY(!model->text().contains("changed"));
  fixture.form->session().edit().baseVentilation = "2";
  QTRY_VERIFY(model->text().contains("changed since the study shown"));
}

void SensitivityWindowTest::stopAndCloseEndARunningStudy() {
  WindowFixture fixture;
  TSensitivityForm* form = OpenWindow(fixture, "Chamber test.svoc");
  QVERIFY(form);
  form->setRunner(HoldUntilStopped);
  // The main window's stiff-solver settings are the study's.
  fixture.find<QAction>("MI_Layers_320")->trigger();
  QVERIFY(form->findChild<QLabel*>("SolverLabel")->text().contains("320 slices per layer"));
  auto* tree = form->findChild<QTreeWidget*>("InputList");
  Check(tree, kBoardInitial);
  Check(tree, kBoardDiffusion);
  auto* progress = form->findChild<QProgressBar*>("ProgressBar");
  auto* status = form->findChild<QLabel*>("StatusLabel");
  auto* run = form->findChild<QPushButton*>("RunButton");
  auto* stop = form->findChild<QPushButton*>("StopButton");
  QVERIFY(!stop->isEnabled());

  QTest::mouseClick(run, Qt::LeftButton);
  QVERIFY(form->running());
  QVERIFY(!run->isEnabled());
  QVERIFY(stop->isEnabled());
  QTRY_VERIFY2_WITH_TIMEOUT(status->text().startsWith("Running:"), qPrintable(status->text()),
                            60000);
  QTest::mouseClick(stop, Qt::LeftButton);
  WaitUntilDone(form);
  QVERIFY(!form->hasResult());
  QCOMPARE(progress->format(), QString("stopped"));
  QVERIFY2(status->text().startsWith("Stopped"), qPrintable(status->text()));
  QVERIFY(!form->findChild<QPushButton*>("SaveButton")->isEnabled());
  QVERIFY(run->isEnabled());

  // Closing the window stops a running study and takes the window away.
  QTest::mouseClick(run, Qt::LeftButton);
  QVERIFY(stop->isEnabled());  // a second run can be stopped too
  QTRY_VERIFY2_WITH_TIMEOUT(status->text().startsWith("Running:"), qPrintable(status->text()),
                            60000);
  QPointer<TSensitivityForm> closed = form;
  form->findChild<QPushButton*>("CloseButton")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!closed, 60000);
  // The menu opens a new one.
  fixture.find<QAction>("MI_Sensitivity")->trigger();
  QVERIFY(fixture.form->findChild<TSensitivityForm*>());
}

void SensitivityWindowTest::refusedInputAndFaultyModelShowTheCoreMessage() {
  WindowFixture fixture;
  TSensitivityForm* form = OpenWindow(fixture, "Particle board sealed after a month.svoc");
  QVERIFY(form);
  auto* tree = form->findChild<QTreeWidget*>("InputList");
  auto* status = form->findChild<QLabel*>("StatusLabel");
  auto* run = form->findChild<QPushButton*>("RunButton");

  // A time at which the model switches has no derivative: the core's refusal,
  // and the input it names brought into view.
  const InputName removal{kSources, "Varnish", "Removal time or encapsulation time"};
  Check(tree, {kSources, "Particle board", "Initial concentration"});
  Check(tree, removal);
  QTest::mouseClick(run, Qt::LeftButton);
  WaitUntilDone(form);
  QVERIFY(!form->hasResult());
  QVERIFY2(status->text().contains("\"Varnish: Removal time or encapsulation time\" has no "
                                   "sensitivity: it moves a time at which the model switches"),
           qPrintable(status->text()));
  QCOMPARE(tree->currentItem(), InputItem(tree, removal));
  QCOMPARE(form->findChild<QProgressBar*>("ProgressBar")->format(), QString("failed"));

  // Without it the study runs. The coefficients of the varnish's diffusion
  // coefficient (up to 5) and of the board's content (1) get labels as narrow
  // as "0", "2" and "4": the axis's title still shows whole that the
  // undefined start is left out.
  InputItem(tree, removal)->setCheckState(0, Qt::Unchecked);
  Check(tree, {kSources, "Varnish", "Diffusion coefficient in material"});
  QTest::mouseClick(run, Qt::LeftButton);
  WaitUntilDone(form);
  QVERIFY2(form->hasResult(), qPrintable(status->text()));
  QChart* chart = form->findChild<TPlotView*>("SensitivityPlot")->chart();
  QTRY_VERIFY2(DrawnText(chart, "d ln y / d ln p").endsWith("undefined values left out"),
               qPrintable(DrawnText(chart, "d ln y / d ln p")));

  // A model that does not compile: the compile's own message.
  fixture.form->session().edit().roomVolume = "0";
  QTRY_VERIFY(!fixture.find<QAction>("MI_Sensitivity")->isEnabled());
  const CompileResult compiled = CompileModel(fixture.form->document());
  QVERIFY(!compiled.outcome.ok());
  QTest::mouseClick(run, Qt::LeftButton);
  WaitUntilDone(form);
  QVERIFY2(status->text().contains(Q(compiled.outcome.status.text())), qPrintable(status->text()));
  QVERIFY(status->text().contains("Compile (F7)"));
}

void SensitivityWindowTest::componentsOfTheSameNameAreToldApart() {
  WindowFixture fixture;
  TSensitivityForm* form = OpenWindow(fixture, "Particle board sealed after a month.svoc");
  QVERIFY(form);
  auto* tree = form->findChild<QTreeWidget*>("InputList");

  // Two layers of one name: a name finds the first, so the second's rows
  // cannot be studied, and say why.
  fixture.form->session().edit().table(TableId::KD).grid.setCell(1, kNameRow, "Particle board");
  QTRY_COMPARE(tree->topLevelItem(1)->child(0)->text(0), QString("Particle board"));
  QCOMPARE(tree->topLevelItem(1)->childCount(), 2);
  for (int layer = 0; layer < 2; ++layer) {
    QTreeWidgetItem* component = tree->topLevelItem(1)->child(layer);
    QCOMPARE(component->text(0), QString("Particle board"));
    QTreeWidgetItem* area = component->child(0);
    QCOMPARE(area->text(0), QString("Area"));
    QCOMPARE(area->isDisabled(), layer == 1);
    QCOMPARE(area->toolTip(0).contains("rename one of them"), layer == 1);
  }

  // A source and a sink of one name would head two columns alike: refused
  // before anything runs.
  fixture.form->openModelFile(Demo(fixture, "Vinyl flooring and sorbing walls.svoc"));
  fixture.form->session().edit().table(TableId::SK1).grid.setCell(1, kNameRow, "Vinyl flooring");
  QTRY_VERIFY(InputItem(tree, "Diffusional sinks", "Vinyl flooring", "Area"));
  Check(tree, {kSources, "Vinyl flooring", "Area"});
  Check(tree, {"Diffusional sinks", "Vinyl flooring", "Area"});
  QTest::mouseClick(form->findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  QVERIFY(!form->running());
  auto* status = form->findChild<QLabel*>("StatusLabel");
  QVERIFY2(status->text().contains("\"Vinyl flooring: Area\" is checked in both"),
           qPrintable(status->text()));
}

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::SensitivityWindowTest)
#include "sensitivity_window_test.moc"
