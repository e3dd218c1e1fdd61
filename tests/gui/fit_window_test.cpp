// Tools "Fit to measurements...": the demonstration's fit run from the window
// with its estimates, intervals, correlations and curves, saved as the command
// line saves them, applied to the open model after asking; Stop with the best estimates so far, and
// a model that lacks a parameter's component refused; faulty inputs named by file and line.
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QtTest>

#include "common/number_format.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "document/table_descriptions.h"
#include "fit/fit_files.h"
#include "gui/fit_form.h"
#include "gui/offscreen_test_main.h"
#include "gui/plot_view.h"
#include "gui/qt_text.h"
#include "gui/window_fixture.h"
#include "study/input_cells.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

fs::path Demos(const WindowFixture& fixture) {
  return fixture.folder / "Corvane Work Folder" / "Demos";
}

// The points of the chart's series named `title` of type T.
template <typename T>
QList<QPointF> SeriesPoints(QChart* chart, const QString& title) {
  for (QAbstractSeries* series : chart->series())
    if (auto* xy = qobject_cast<T*>(series); xy && xy->name() == title) return xy->points();
  return {};
}

// The (time, air concentration) rows of the demonstration's measurements.
QList<QPointF> MeasuredAir(const fs::path& csv) {
  std::string text;
  if (!ReadFileBytes(csv, text).ok()) return {};
  QStringList lines = Q(text).split('\n', Qt::SkipEmptyParts);
  lines.removeFirst();
  QList<QPointF> points;
  for (const QString& line : lines)
    points.append(QPointF(line.section(',', 0, 0).toDouble(), line.section(',', 1, 1).toDouble()));
  return points;
}

QString Cell(QTableWidget* table, int row, int column) {
  QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

// The column of the layer "Board" in the diffusional sources.
int BoardColumn(const ModelDocument& document) {
  const ComponentTable& table = document.table(TableId::KD);
  for (int column = 1; column < table.c_avail; ++column)
    if (table.name(column) == "Board") return column;
  return -1;
}

void WaitUntilDone(TFitForm* form) {
  QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 120000);
}

}  // namespace

class FitWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void demonstrationFitShowsItsResultsAndIsAppliedAfterAsking();
  void stopKeepsTheBestSoFarAndAModelWithoutTheComponentIsRefused();
  void faultyInputsAreNamedByFileAndLine();
};

void FitWindowTest::demonstrationFitShowsItsResultsAndIsAppliedAfterAsking() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  fixture.form->openModelFile(Demos(fixture) / "Chamber test.svoc");
  QVERIFY(!fixture.form->session().modified());
  const ModelDocument before = fixture.form->document();
  const fs::path results = fixture.folder / "fit results";
  // The description, then the folder for the results, twice.
  fixture.prompts.files = {Demos(fixture) / "Chamber test.fit.toml", results, results};
  // Replace the earlier results? No. Apply? First no, then yes.
  fixture.prompts.answers = {Answer::No, Answer::No, Answer::Yes};

  std::vector<ParameterEstimate> estimates;
  WhenModal([&](QWidget* dialog) {
    auto* form = qobject_cast<TFitForm*>(dialog);
    QVERIFY(form);
    auto* apply = form->findChild<QPushButton*>("ApplyButton");
    QVERIFY(!apply->isEnabled());  // nothing to apply before a fit
    QTest::mouseClick(form->findChild<QPushButton*>("RunButton"), Qt::LeftButton);
    WaitUntilDone(form);
    QVERIFY(form->hasResult());
    QVERIFY(!form->result().stopped);
    auto* status = form->findChild<QLabel*>("StatusLabel");
    QVERIFY2(status->text().startsWith("Fitted in"), qPrintable(status->text()));

    // The synthetic data's true values lie inside the 95 % intervals shown,
    // each with its unit and scale.
    auto* table = form->findChild<QTableWidget*>("ParameterTable");
    QCOMPARE(table->rowCount(), 3);
    const double truth[] = {5e7, 1e-6, 1000};
    const QString units[] = {"ug/m³", "m²/h", "-"};
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(Cell(table, k, 1), units[k]);
      QCOMPARE(Cell(table, k, 2), QString("log"));
      const QStringList interval = Cell(table, k, 7).split(" .. ");
      QCOMPARE(interval.size(), 2);
      QVERIFY2(interval[0].toDouble() < truth[k] && truth[k] < interval[1].toDouble(),
               qPrintable(Cell(table, k, 0) + ": " + Cell(table, k, 7)));
      QVERIFY(!Cell(table, k, 5).isEmpty() && !Cell(table, k, 6).isEmpty());
    }
    auto* correlations = form->findChild<QTableWidget*>("CorrelationTable");
    QCOMPARE(correlations->rowCount(), 3);
    QCOMPARE(Cell(correlations, 1, 1), QString("1.000"));
    QVERIFY(form->findChild<QLabel*>("SummaryLabel")->text().contains("R² 0.99"));

    // The measured points as markers, the fitted values as a line through them.
    QChart* chart = form->findChild<TPlotView*>("FitPlot")->chart();
    const QList<QPointF> measured = SeriesPoints<QScatterSeries>(chart, "measured Air (ug/m3)");
    QCOMPARE(measured, MeasuredAir(Demos(fixture) / "Chamber test measurements.csv"));
    const QList<QPointF> fitted = SeriesPoints<QLineSeries>(chart, "fitted Air (ug/m3)");
    QCOMPARE(fitted.size(), measured.size());
    for (qsizetype i = 0; i < fitted.size(); ++i) {
      QCOMPARE(fitted[i].y(), form->result().predicted[i]);
      QVERIFY(std::abs(fitted[i].y() / measured[i].y() - 1) < 0.1);
    }
    // On the log scale every point is still there.
    form->findChild<QCheckBox*>("PlotLogScale")->setChecked(true);
    QCOMPARE(SeriesPoints<QScatterSeries>(chart, "measured Air (ug/m3)").size(), measured.size());
    QVERIFY(!chart->axes(Qt::Vertical, nullptr).isEmpty());
    QVERIFY(qobject_cast<QLogValueAxis*>(chart->axes(Qt::Vertical).front()));

    // Save writes the command line's files; a second save into the same
    // folder asks before it replaces them.
    auto* save = form->findChild<QPushButton*>("SaveButton");
    save->click();
    std::string estimatesCsv;
    QVERIFY(ReadFileBytes(results / kEstimatesFile, estimatesCsv).ok());
    QCOMPARE(estimatesCsv, EstimatesCsvText(form->result()));
    QVERIFY(fs::exists(results / kFittedFile) && fs::exists(results / kFitReportFile));
    QVERIFY(status->text().startsWith(
        "Wrote estimates.csv, covariance.csv, fitted.csv, fit-report.txt into"));
    QVERIFY(WriteFileAtomically(results / kEstimatesFile, "kept").ok());
    save->click();
    QVERIFY(ReadFileBytes(results / kEstimatesFile, estimatesCsv).ok());
    QCOMPARE(estimatesCsv, std::string("kept"));

    // Apply asks; No leaves the model as it was, Yes writes the estimates.
    QVERIFY(apply->isEnabled());
    apply->click();
    QVERIFY(!fixture.form->session().modified());
    QCOMPARE(ModelFileBytes(fixture.form->document()), ModelFileBytes(before));
    apply->click();
    QVERIFY(form->applied());
    estimates = form->result().estimates;
    form->findChild<QPushButton*>("CloseButton")->click();
  });
  fixture.find<QAction>("MI_Fit")->trigger();
  QCOMPARE(estimates.size(), std::size_t(3));
  QVERIFY(fixture.prompts.allUsed());
  QVERIFY(fixture.prompts.errors.empty());
  QCOMPARE(fixture.prompts.questions.size(), std::size_t(3));
  QVERIFY(fixture.form->session().modified());
  const ComponentTable& layers = fixture.form->document().table(TableId::KD);
  const int board = BoardColumn(fixture.form->document());
  QVERIFY(board > 0);
  for (int slice = 0; slice < 10; ++slice)
    QCOMPARE(layers.grid.cell(board, LayerRows::FirstSlice + slice), ValueText(estimates[0].value));
  QCOMPARE(layers.grid.cell(board, LayerRows::Diffusion), ValueText(estimates[1].value));
  QCOMPARE(layers.grid.cell(board, LayerRows::Partition), ValueText(estimates[2].value));
}

// Many starts keep the fit busy past its first progress report, when Stop
// comes; the window then shows the best estimates so far. The model open in
// the window (a new one) has no "Board", so Apply is refused and changes nothing.
void FitWindowTest::stopKeepsTheBestSoFarAndAModelWithoutTheComponentIsRefused() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  std::string toml;
  QVERIFY(ReadFileBytes(Demos(fixture) / "Chamber test.fit.toml", toml).ok());
  toml.replace(toml.find("starts = 4"), 10, "starts = 60");
  const fs::path fitFile = Demos(fixture) / "Long.fit.toml";
  QVERIFY(WriteFileAtomically(fitFile, toml).ok());
  FitModel model;
  QVERIFY(TFitForm::Open(fitFile, fixture.folders.labelSet(0), model).ok());
  const std::string before = ModelFileBytes(fixture.form->document());

  TFitForm form(std::move(model), fixture.prompts, fixture.form->session());
  form.show();
  auto* status = form.findChild<QLabel*>("StatusLabel");
  QTest::mouseClick(form.findChild<QPushButton*>("RunButton"), Qt::LeftButton);
  QTRY_VERIFY2_WITH_TIMEOUT(status->text().startsWith("Start "), qPrintable(status->text()), 60000);
  QTest::mouseClick(form.findChild<QPushButton*>("StopButton"), Qt::LeftButton);
  WaitUntilDone(&form);
  QVERIFY(form.result().stopped);
  QVERIFY2(status->text().startsWith("Stopped: the best estimates so far"),
           qPrintable(status->text()));
  auto* table = form.findChild<QTableWidget*>("ParameterTable");
  for (int k = 0; k < 3; ++k) {
    const double shown =
        Cell(table, k, 5).section(' ', 0, 0).toDouble();  // "(at a bound)" may follow
    QVERIFY2(std::abs(shown / form.result().estimates[k].value - 1) < 1e-5,
             qPrintable(Cell(table, k, 5)));
  }
  QVERIFY(form.findChild<QPushButton*>("RunButton")->isEnabled());

  fixture.prompts.answers.push_back(Answer::Yes);
  form.findChild<QPushButton*>("ApplyButton")->click();
  QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
  const std::string& error = fixture.prompts.errors.front();
  QVERIFY2(error.find("Long.fit.toml") != std::string::npos &&
               error.find("\"Board\"") != std::string::npos,
           error.c_str());
  QVERIFY(!form.applied());
  QVERIFY(!fixture.form->session().modified());
  QCOMPARE(ModelFileBytes(fixture.form->document()), before);
  QVERIFY(fixture.prompts.allUsed());
}

void FitWindowTest::faultyInputsAreNamedByFileAndLine() {
  struct Case {
    const char* what;
    std::string from, to;  // a change of the demonstration's description
    const char* file;      // the file named with the line
    const char* said;
  };
  const Case cases[] = {
      {"inverted bounds", "min = 1e-8\nmax = 1e-4", "min = 1e-4\nmax = 1e-8", "Bad.fit.toml",
       "line 31: \"min\" must be smaller than \"max\""},
      {"a column not in the model", "file = \"Chamber test measurements.csv\"",
       "file = \"bad.csv\"", "bad.csv", "line 1: the column \"Wall (ug/m3)\" is not among"},
  };
  for (const Case& c : cases) {
    WindowFixture fixture;
    QVERIFY(fixture.start());
    std::string toml;
    QVERIFY(ReadFileBytes(Demos(fixture) / "Chamber test.fit.toml", toml).ok());
    toml.replace(toml.find(c.from), c.from.size(), c.to);
    const fs::path fitFile = Demos(fixture) / "Bad.fit.toml";
    QVERIFY(WriteFileAtomically(fitFile, toml).ok());
    QVERIFY(WriteFileAtomically(Demos(fixture) / "bad.csv", "time (h),Wall (ug/m3)\n5,1\n").ok());
    fixture.prompts.files.push_back(fitFile);
    fixture.find<QAction>("MI_Fit")->trigger();  // shows the fault, opens no window
    QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
    const std::string& error = fixture.prompts.errors.front();
    QVERIFY2(error.find(c.file + std::string(": ") + c.said) != std::string::npos,
             (c.what + std::string(": ") + error).c_str());
    QVERIFY(fixture.prompts.allUsed());
  }
}

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::FitWindowTest)
#include "fit_window_test.moc"
