// Tools "Sweep...": a sweep description run from the window with its progress,
// the plot of a summarised column's median and 5-95 % band (the numbers of
// summary.csv) and its inputs' rank correlations (those of sensitivity.csv),
// Stop and resuming, and a faulty description.
#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <map>

#include "common/text_file.h"
#include "document/model_file.h"
#include "gui/offscreen_test_main.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "gui/sweep_form.h"
#include "gui/window_fixture.h"
#include "support/model_builder.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

// A ten-hour room with one diffusional source, "Floor": the air concentration
// and the mass fluxes as output.
ModelDocument RoomWithFloor() {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  document.duration = "10";
  document.outputPoints = 0;  // 10 points
  document.outputTypes = {"0) Concentration in room air",
                          "12) Mass fluxes between air and every component"};
  AddComponent(document, TableId::KD, Layer("S", "Floor", "10", "0.01", "1e-6", "Top", "1e6"));
  return document;
}

// A sweep of the room: the solver and the columns, then `body` (the sampling
// and the inputs).
fs::path WriteSweep(const fs::path& folder, const std::string& body,
                    const std::string& solver = "bdf") {
  fs::create_directories(folder);
  const fs::path model = folder / "room.svoc";
  if (!WriteModel(model, RoomWithFloor()).ok()) return {};
  const fs::path sweep = folder / "room.sweep.toml";
  const std::string text = "model = \"room.svoc\"\nsolver = \"" + solver +
                           "\"\nsummarise = [\"Air\", \"Floor\"]\n" + body;
  return WriteFileAtomically(sweep, text).ok() ? sweep : fs::path();
}

const char* kVentilationRates = R"(
[sampling]
method = "grid"
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [0.25, 0.5, 2, 4]
[[input]]
table = "Building"
row = "Room volume"
distribution = "list"
values = [30]
)";

const char* kThirtyVariants = R"(
[sampling]
method = "random"
variants = 30
seed = 7
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "uniform"
min = 0.2
max = 2
)";

// Per column of summary.csv, per statistic ("p5", "p50", "p95"), the points
// (time, value) of its rows.
using SummaryPoints = std::map<QString, std::map<QString, QList<QPointF>>>;

SummaryPoints ReadSummary(const fs::path& file) {
  std::string text;
  if (!ReadFileBytes(file, text).ok()) return {};
  QStringList lines = Q(text).split('\n', Qt::SkipEmptyParts);
  const QStringList header = lines.takeFirst().split(',');
  SummaryPoints points;
  for (const QString& line : lines) {
    const QStringList fields = line.split(',');
    for (const char* statistic : {"p5", "p50", "p95"})
      points[fields[0]][statistic].append(
          QPointF(fields[1].toDouble(), fields[header.indexOf(statistic)].toDouble()));
  }
  return points;
}

// The points of the chart's line series titled `title`.
QList<QPointF> CurvePoints(QChart* chart, const QString& title) {
  for (QAbstractSeries* series : chart->series())
    if (auto* line = qobject_cast<QLineSeries*>(series); line && line->name() == title)
      return line->points();
  return {};
}

QAreaSeries* Band(QChart* chart) {
  for (QAbstractSeries* series : chart->series())
    if (auto* area = qobject_cast<QAreaSeries*>(series)) return area;
  return nullptr;
}

// Equal to the 17 significant digits that summary.csv holds.
bool Near(const QList<QPointF>& shown, const QList<QPointF>& expected) {
  if (shown.size() != expected.size() || shown.isEmpty()) return false;
  for (qsizetype k = 0; k < shown.size(); ++k) {
    const QPointF d = shown[k] - expected[k];
    const double scale = std::max(1e-300, std::abs(expected[k].y()));
    if (std::abs(d.x()) > 1e-12 || std::abs(d.y()) > 1e-14 * scale) return false;
  }
  return true;
}

QStringList Row(QTableWidget* table, int row) {
  QStringList cells;
  for (int column = 0; column < table->columnCount(); ++column)
    cells << table->item(row, column)->text();
  return cells;
}

// The ventilation rate's correlation with a column at the last output time,
// as sensitivity.csv holds it.
double LastTimeCorrelation(const fs::path& folder, const QString& column) {
  std::string text;
  if (!ReadFileBytes(folder / "sensitivity.csv", text).ok()) return NAN;
  for (const QString& line : Q(text).split('\n'))
    if (line.startsWith("Base ventilation rate," + column + ","))
      return line.split(',')[2].toDouble();
  return NAN;
}

void WaitUntilDone(TSweepForm* form) {
  QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 120000);
}

}  // namespace

class SweepWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void runsFromTheToolsMenuAndPlotsMedianAndBand();
  void stopEndsAfterTheRunningVariantsAndRunResumes();
  void faultySweepNamesItsLineAndWritesNothing();
  void aSweepThatThrowsShowsWhyAndResumes();
};

void SweepWindowTest::runsFromTheToolsMenuAndPlotsMedianAndBand() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  const fs::path sweep = WriteSweep(fixture.folder / "sweeps", kVentilationRates);
  QVERIFY(!sweep.empty());
  fixture.prompts.files.push_back(sweep);

  bool checked = false;
  WhenModal([&](QWidget* dialog) {
    auto* form = qobject_cast<TSweepForm*>(dialog);
    QVERIFY(form);
    const fs::path results = fixture.folder / "sweeps" / "room sweep";
    QCOMPARE(form->findChild<QLineEdit*>("FolderEdit")->text(), Q(results));
    QTest::mouseClick(form->findChild<QPushButton*>("RunButton"), Qt::LeftButton);
    WaitUntilDone(form);

    auto* progress = form->findChild<QProgressBar*>("ProgressBar");
    QCOMPARE(progress->value(), 4);
    QCOMPARE(progress->maximum(), 4);
    QVERIFY2(form->findChild<QLabel*>("StatusLabel")->text().startsWith("Gathered 4 of 4"),
             qPrintable(form->findChild<QLabel*>("StatusLabel")->text()));
    const SummaryPoints summary = ReadSummary(results / "summary.csv");
    QCOMPARE(summary.size(), std::size_t(2));

    // "Air" first: its median as the ticked curve, the band from p5 to p95.
    auto* columns = form->findChild<QComboBox*>("ColumnChoice");
    QCOMPARE(columns->count(), 2);
    QCOMPARE(columns->itemText(0), QString("Air (ug/m3)"));
    QChart* chart = form->findChild<TPlotView*>("SweepPlot")->chart();
    QVERIFY(Near(CurvePoints(chart, "median (ug/m3)"), summary.at("Air").at("p50")));
    QAreaSeries* band = Band(chart);
    QVERIFY(band);
    QCOMPARE(band->name(), QString("5-95 % band"));
    QCOMPARE(chart->title(), QString("Air (ug/m3) over 4 variants"));
    QVERIFY(Near(band->upperSeries()->points(), summary.at("Air").at("p95")));
    QVERIFY(Near(band->lowerSeries()->points(), summary.at("Air").at("p5")));
    // The median lies inside its band, and the band has width: the variants differ.
    const QList<QPointF> median = CurvePoints(chart, "median (ug/m3)");
    QVERIFY(band->upperSeries()->points().back().y() > band->lowerSeries()->points().back().y());
    QVERIFY(median.back().y() <= band->upperSeries()->points().back().y());
    QVERIFY(median.back().y() >= band->lowerSeries()->points().back().y());

    // More ventilation, less of the compound in the air: a correlation of -1. The
    // room volume does not vary, so it has no correlation and comes last.
    auto* sensitivity = form->findChild<QTableWidget*>("SensitivityTable");
    QCOMPARE(sensitivity->rowCount(), 2);
    QCOMPARE(Row(sensitivity, 0), QStringList({"Base ventilation rate", "-1.00", "-1.00"}));
    QCOMPARE(Row(sensitivity, 1), QStringList({"Room volume", "n.a.", "n.a."}));

    // "Floor" is a column of the mass-flux table.
    columns->setCurrentIndex(1);
    emit columns->activated(1);
    QCOMPARE(columns->itemText(1), QString("Floor (ug/m2/h)"));
    QVERIFY(Near(CurvePoints(chart, "median (ug/m2/h)"), summary.at("Floor").at("p50")));
    QVERIFY(Near(Band(chart)->upperSeries()->points(), summary.at("Floor").at("p95")));
    QCOMPARE(chart->title(), QString("Floor (ug/m2/h) over 4 variants"));
    QVERIFY(CurvePoints(chart, "median (ug/m3)").isEmpty());
    const QStringList floor = Row(sensitivity, 0);
    QCOMPARE(floor.front(), QString("Base ventilation rate"));
    QCOMPARE(floor[1], QString::asprintf("%+.2f", LastTimeCorrelation(results, "Floor")));

    // Run again: the last results go at once; every variant is complete, so
    // none runs and the same results come back.
    QTest::mouseClick(form->findChild<QPushButton*>("RunButton"), Qt::LeftButton);
    QCOMPARE(sensitivity->rowCount(), 0);
    QVERIFY(chart->title().isEmpty());
    WaitUntilDone(form);
    QCOMPARE(form->outcome().toRun, 0);
    QCOMPARE(sensitivity->rowCount(), 2);
    QVERIFY(Near(CurvePoints(chart, "median (ug/m3)"), summary.at("Air").at("p50")));
    checked = true;
    form->findChild<QPushButton*>("CloseButton")->click();
  });
  fixture.find<QAction>("MI_Sweep")->trigger();
  QVERIFY(checked);
  QVERIFY(fixture.prompts.allUsed());
  QCOMPARE(fixture.prompts.openFolders.front(), fixture.folders.work);  // where the dialog opened
}

void SweepWindowTest::stopEndsAfterTheRunningVariantsAndRunResumes() {
  WindowFixture fixture;
  // RKF45 takes long enough over each variant for Stop to come before the last.
  const fs::path sweep = WriteSweep(fixture.folder / "sweeps", kThirtyVariants, "rkf45");
  QVERIFY(!sweep.empty());
  fixture.prompts.answers.push_back(Answer::Yes);  // stop the sweep?
  TSweepForm form(sweep, {fixture.folders.labelSet(0), CORVANE_CLI}, fixture.prompts);
  form.findChild<QSpinBox*>("JobsSpin")->setValue(1);
  form.show();
  auto* progress = form.findChild<QProgressBar*>("ProgressBar");
  auto* status = form.findChild<QLabel*>("StatusLabel");
  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(progress->maximum() == 30 && progress->value() >= 1, 60000);
  QTest::mouseClick(form.findChild<QPushButton*>("StopButton"), Qt::LeftButton);
  WaitUntilDone(&form);

  const int ran = form.outcome().ran;
  QVERIFY(form.outcome().stopped);
  QVERIFY2(ran >= 1 && ran < 30, qPrintable(QString::number(ran)));
  QVERIFY2(status->text().startsWith("Stopped after the running variants"),
           qPrintable(status->text()));
  QVERIFY(!fs::exists(TSweepForm::DefaultFolder(sweep) / "summary.csv"));
  QVERIFY(!form.findChild<QComboBox*>("ColumnChoice")->isEnabled());

  // Run again: only the variants without results run, then all are gathered.
  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  WaitUntilDone(&form);
  QCOMPARE(form.outcome().toRun, 30 - ran);
  QVERIFY2(status->text().startsWith("Gathered 30 of 30"), qPrintable(status->text()));
  QCOMPARE(fixture.prompts.questions.size(), std::size_t(1));
  QVERIFY(fixture.prompts.allUsed());
}

void SweepWindowTest::faultySweepNamesItsLineAndWritesNothing() {
  WindowFixture fixture;
  const fs::path sweep = WriteSweep(fixture.folder / "sweeps", R"(
[sampling]
method = "random"
variants = 5
[[input]]
table = "Diffusional sources"
component = "Ceiling"
row = "Diffusion coefficient in material"
distribution = "uniform"
min = 1e-9
max = 1e-8
)");
  TSweepForm form(sweep, {fixture.folders.labelSet(0), CORVANE_CLI}, fixture.prompts);
  form.show();
  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  WaitUntilDone(&form);
  QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
  const std::string& error = fixture.prompts.errors.front();
  QVERIFY2(error.find("room.sweep.toml: line 8: no component \"Ceiling\"") != std::string::npos,
           error.c_str());
  QVERIFY(!fs::exists(TSweepForm::DefaultFolder(sweep)));
  QVERIFY(form.findChild<QPushButton*>("RunButton")->isEnabled());
  QCOMPARE(form.findChild<QProgressBar*>("ProgressBar")->text(), QString("not planned"));
}

// The first run of the sweep runs out of memory after its third variant: the
// window says why, the variants run so far keep their results, and Run again
// resumes with the others.
void SweepWindowTest::aSweepThatThrowsShowsWhyAndResumes() {
  WindowFixture fixture;
  const fs::path sweep = WriteSweep(fixture.folder / "sweeps", kThirtyVariants);
  QVERIFY(!sweep.empty());
  auto attempts = std::make_shared<int>(0);
  SweepWindowSettings settings{fixture.folders.labelSet(0), CORVANE_CLI};
  settings.runner = [attempts](const LocalSweepSettings& sweepSettings,
                               const ModelDocument& labelled, const std::atomic<bool>& stop,
                               const LocalSweepProgress& progress) {
    LocalSweepProgress failing = progress;
    if ((*attempts)++ == 0)
      failing.ran = [progress](int done, int toRun) {
        if (done == 3) throw std::bad_alloc();
        progress.ran(done, toRun);
      };
    return RunLocalSweep(sweepSettings, labelled, stop, failing);
  };
  TSweepForm form(sweep, settings, fixture.prompts);
  form.findChild<QSpinBox*>("JobsSpin")->setValue(1);
  form.show();
  auto* status = form.findChild<QLabel*>("StatusLabel");
  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  WaitUntilDone(&form);
  const std::string message = "The sweep ended by an error: not enough memory.";
  QCOMPARE(fixture.prompts.errors, std::vector<std::string>{message});
  QVERIFY2(status->text().startsWith(Q(message)), qPrintable(status->text()));
  QVERIFY(form.findChild<QPushButton*>("RunButton")->isEnabled());

  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  WaitUntilDone(&form);
  QCOMPARE(form.outcome().toRun, 27);
  QVERIFY2(status->text().startsWith("Gathered 30 of 30"), qPrintable(status->text()));
}

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::SweepWindowTest)
#include "sweep_window_test.moc"
