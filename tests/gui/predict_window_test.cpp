// The fit window's "Predict a room...": the demonstration's chamber fit
// carried into its living room, the maps prefilled from the target's inputs,
// the fit's files, the description (which the command line's parser reads
// back) and the bands written, and the median with its two bands plotted,
// kept by the log scale, zoom, saved pictures and print; a target that lacks a
// mapped input, or cannot be read, refused with nothing written.
#include <QAreaSeries>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "common/text_file.h"
#include "fit/fit_files.h"
#include "gui/fit_form.h"
#include "gui/offscreen_test_main.h"
#include "gui/parameter_map_table.h"
#include "gui/plot_view.h"
#include "gui/predict_form.h"
#include "gui/qt_text.h"
#include "gui/window_fixture.h"
#include "predict/prediction_bands.h"
#include "predict/prediction_description.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

const char* const kRoom = "Living room with the chamber board.svoc";

fs::path Demos(const WindowFixture& fixture) {
  return fixture.folder / "Corvane Work Folder" / "Demos";
}

// The demonstration's chamber fit with one start and `more` appended (a
// [posterior] table, say), fitted in its window.
std::unique_ptr<TFitForm> FittedChamber(WindowFixture& fixture, const std::string& more = "") {
  std::string toml;
  if (!ReadFileBytes(Demos(fixture) / "Chamber test.fit.toml", toml).ok()) return nullptr;
  toml.replace(toml.find("starts = 4"), 10, "starts = 1");
  const fs::path file = Demos(fixture) / "Short.fit.toml";
  FitModel model;
  if (!WriteFileAtomically(file, toml + more).ok() ||
      !TFitForm::Open(file, fixture.folders.labelSet(0), model).ok())
    return nullptr;
  auto form =
      std::make_unique<TFitForm>(std::move(model), fixture.prompts, fixture.form->session());
  form->show();
  form->findChild<QPushButton*>("RunButton")->click();
  if (!QTest::qWaitFor([&] { return !form->running(); }, 120000) || !form->hasResult())
    return nullptr;
  return form;
}

// Opens "Predict a room..." of `fit` and runs `act` on it.
void InPredictForm(TFitForm& fit, std::function<void(TPredictForm&)> act) {
  WhenModal([act](QWidget* dialog) {
    auto* form = qobject_cast<TPredictForm*>(dialog);
    QVERIFY(form);
    act(*form);
    form->findChild<QPushButton*>("CloseButton")->click();
  });
  auto* predict = fit.findChild<QPushButton*>("PredictButton");
  QVERIFY(predict->isEnabled());
  predict->click();
}

QString Combo(QTableWidget* table, int row, int column) {
  return static_cast<QComboBox*>(table->cellWidget(row, column))->currentText();
}

template <typename T>
T* Series(QChart* chart, const QString& name) {
  for (QAbstractSeries* series : chart->series())
    if (auto* found = qobject_cast<T*>(series); found && found->name() == name) return found;
  return nullptr;
}

// Pixels of the picture within a few steps of `colour`.
int PixelsOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          6)
        ++count;
    }
  return count;
}

// The plot saved as a PNG file, read back.
QImage Picture(TPlotView& plot, const fs::path& file) {
  return plot.savePng(Q(file.string())) ? QImage(Q(file.string())) : QImage();
}

// The plot printed to a PDF file, its page drawn by pdftoppm.
QImage Printed(TPlotView& plot, const fs::path& file) {
  if (!plot.printToPdf(Q(file.string()))) return {};
  QProcess process;
  process.start("pdftoppm",
                {"-png", "-r", "72", "-singlefile", Q(file.string()), Q(file.string())});
  if (!process.waitForFinished(60000)) return {};
  return QImage(Q(file.string()) + ".png");
}

// The colour of `fill` drawn over `background`.
QColor Over(const QColor& fill, const QColor& background) {
  const double a = fill.alphaF();
  auto mix = [a](int c, int under) {
    return static_cast<int>(std::lround(c * a + under * (1 - a)));
  };
  return QColor(mix(fill.red(), background.red()), mix(fill.green(), background.green()),
                mix(fill.blue(), background.blue()));
}

}  // namespace

class PredictWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void chamberFitPredictsTheLivingRoomWithBands();
  void targetFaultsAreRefusedWithNothingWritten();
  void posteriorDrawsStopAndResume();
};

void PredictWindowTest::chamberFitPredictsTheLivingRoomWithBands() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  std::unique_ptr<TFitForm> fit = FittedChamber(fixture);
  QVERIFY(fit);
  const fs::path out = fixture.folder / "room prediction";
  fixture.prompts.files = {Demos(fixture) / kRoom};

  InPredictForm(*fit, [&](TPredictForm& form) {
    form.findChild<QPushButton*>("ChooseTarget")->click();
    // Each parameter prefilled onto the room's shelves: the same table and
    // row under another component's name.
    auto* maps = form.findChild<QTableWidget*>("MapTable");
    const QString rows[] = {"Initial concentration", "Diffusion coefficient in material",
                            "Material/air partition coefficient"};
    QCOMPARE(maps->rowCount(), 3);
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(Combo(maps, k, TParameterMapTable::kTable), QString("Diffusional sources"));
      QCOMPARE(Combo(maps, k, TParameterMapTable::kComponent), QString("Particle board shelves"));
      QCOMPARE(Combo(maps, k, TParameterMapTable::kRow), rows[k]);
    }
    QCOMPARE(form.findChild<QSpinBox*>("DrawsSpin")->value(), kDefaultDraws);
    QVERIFY(form.findChild<QComboBox*>("SourceChoice")->currentText().contains("Gaussian"));
    form.findChild<QSpinBox*>("DrawsSpin")->setValue(20);
    form.findChild<QLineEdit*>("FolderEdit")->setText(Q(out.string()));
    form.findChild<QPushButton*>("RunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.running(), 120000);
    QVERIFY2(fixture.prompts.errors.empty(),
             fixture.prompts.errors.empty() ? "" : fixture.prompts.errors.front().c_str());
    const QString status = form.findChild<QLabel*>("StatusLabel")->text();
    QVERIFY2(status.startsWith("20 of 20 draws ran") && status.contains("bands.csv"),
             qPrintable(status));

    // The fit's files, and a description the command line's parser reads back.
    std::string estimates;
    QVERIFY(ReadFileBytes(out / "fit" / kEstimatesFile, estimates).ok());
    QCOMPARE(estimates, EstimatesCsvText(fit->result()));
    QVERIFY(!fs::exists(out / "fit" / "posterior.csv"));
    std::string text;
    QCOMPARE(form.descriptionFile(), out / "Living room with the chamber board.predict.toml");
    QVERIFY(ReadFileBytes(form.descriptionFile(), text).ok());
    PredictionDescription read;
    const Status parsed = ParsePredictionDescription(text, form.descriptionFile(), read);
    QVERIFY2(parsed.ok(), parsed.text().c_str());
    QCOMPARE(read.model.lexically_normal(), Demos(fixture) / kRoom);
    QCOMPARE(read.fit, out / "fit");
    QCOMPARE(read.draws, 20);
    QCOMPARE(read.maps.size(), std::size_t(3));
    QCOMPARE(read.maps[1].parameter, fit->result().estimates[1].name);
    QCOMPARE(read.maps[1].component, std::string("Particle board shelves"));

    // The median and both bands, a point per output time of bands.csv.
    std::string bands;
    QVERIFY(ReadFileBytes(out / kBandsFile, bands).ok());
    const auto times = std::count(bands.begin(), bands.end(), '\n') - 1;
    QVERIFY(times > 10);
    auto* plot = form.findChild<TPlotView*>("PredictionPlot");
    QChart* chart = plot->chart();
    auto* median = Series<QLineSeries>(chart, "median (ug/m3)");
    auto* outer = Series<QAreaSeries>(chart, "2.5-97.5 % band");
    auto* inner = Series<QAreaSeries>(chart, "25-75 % band");
    QVERIFY(median && outer && inner);
    QCOMPARE(median->points().size(), times);
    QCOMPARE(outer->upperSeries()->points().size(), times);
    QCOMPARE(inner->lowerSeries()->points().size(), times);
    for (qsizetype k = 0; k < times; ++k) {
      const double low = outer->lowerSeries()->at(k).y(), high = outer->upperSeries()->at(k).y();
      QVERIFY(low <= inner->lowerSeries()->at(k).y() && inner->upperSeries()->at(k).y() <= high);
      QVERIFY(low <= median->at(k).y() && median->at(k).y() <= high);
    }
    QVERIFY(outer->upperSeries()->at(times - 1).y() > outer->lowerSeries()->at(times - 1).y());

    // The log scale keeps both bands where their edges are positive (the
    // room's air starts clean), a zoom keeps them, and so do the saved
    // pictures: the SVG fills the bands' areas in their tints, the PNG shows them.
    auto positive = [](QAreaSeries* band) {
      const QList<QPointF> lows = band->lowerSeries()->points();
      return std::count_if(lows.begin(), lows.end(), [](const QPointF& p) { return p.y() > 0; });
    };
    const qsizetype outerPositive = positive(outer), innerPositive = positive(inner);
    QVERIFY(outerPositive >= times - 1);
    plot->findChild<QCheckBox*>("PlotLogScale")->setChecked(true);
    outer = Series<QAreaSeries>(chart, "2.5-97.5 % band");
    inner = Series<QAreaSeries>(chart, "25-75 % band");
    QVERIFY(outer && inner);
    QCOMPARE(outer->upperSeries()->points().size(), outerPositive);
    QCOMPARE(inner->upperSeries()->points().size(), innerPositive);
    const QColor outerTint = Over(outer->brush().color(), Qt::white);
    const QColor innerTint = Over(inner->brush().color(), outerTint);
    // Zoomed in on the last ten output times, where the bands are wide.
    const QPointF late = outer->upperSeries()->at(outerPositive - 10);
    const QPointF last = outer->lowerSeries()->points().back();
    chart->zoomIn(QRectF(chart->mapToPosition(QPointF(late.x(), late.y() * 1.05), outer),
                         chart->mapToPosition(QPointF(last.x(), last.y() * 0.95), outer)));
    QCOMPARE(chart->series().size(), 3);
    const QImage withBands = Picture(*plot, out / "plot.png");
    const QImage printed = Printed(*plot, out / "plot.pdf");
    const QString svgFile = Q((out / "plot.svg").string());
    QVERIFY(plot->saveSvg(svgFile));
    std::string svg;
    QVERIFY(ReadFileBytes(S(svgFile), svg).ok());
    for (QAreaSeries* band : {outer, inner})
      QVERIFY2(svg.find("fill=\"" + S(band->brush().color().name()) + "\" fill-opacity=\"" +
                        S(QString::number(band->brush().color().alphaF()))) != std::string::npos,
               S(band->name()).c_str());
    // The tints are the bands', not the curve's smoothed edges: without the
    // bands the same pictures have few pixels of them.
    plot->clearBands();
    const QImage withoutBands = Picture(*plot, out / "plot.png");
    const QImage printedWithout = Printed(*plot, out / "plot.pdf");
    for (const QColor& tint : {outerTint, innerTint}) {
      QVERIFY(PixelsOf(withBands, tint) > PixelsOf(withoutBands, tint) + 100);
      QVERIFY(PixelsOf(printed, tint) > PixelsOf(printedWithout, tint) + 100);
    }
  });
}

// The target is chosen (and the maps prefilled), then its file changes
// before Run: a model without the mapped component, or no model at all.
void PredictWindowTest::targetFaultsAreRefusedWithNothingWritten() {
  struct Case {
    const char* what;
    const char* target;  // the file written over the room's, from the demonstrations
    const char* said;
    const char* named;  // what the message names
  };
  const Case cases[] = {
      {"the mapped component is missing", "Chamber test.svoc",
       "cannot take the maps, and nothing was written: ", "\"Particle board shelves\""},
      {"the file is no model", "Chamber test measurements.csv",
       "The target model cannot be read, and nothing was written: ", "room.svoc"},
  };
  WindowFixture fixture;
  QVERIFY(fixture.start());
  std::unique_ptr<TFitForm> fit = FittedChamber(fixture);
  QVERIFY(fit);
  for (const Case& c : cases) {
    const fs::path room = fixture.folder / "room.svoc";
    fs::copy_file(Demos(fixture) / kRoom, room, fs::copy_options::overwrite_existing);
    const fs::path out = fixture.folder / "room prediction";
    fixture.prompts.files = {room};
    fixture.prompts.errors.clear();
    InPredictForm(*fit, [&](TPredictForm& form) {
      form.findChild<QPushButton*>("ChooseTarget")->click();
      form.findChild<QLineEdit*>("FolderEdit")->setText(Q(out.string()));
      fs::copy_file(Demos(fixture) / c.target, room, fs::copy_options::overwrite_existing);
      form.findChild<QPushButton*>("RunButton")->click();
      QVERIFY(!form.running());
    });
    QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
    const std::string& error = fixture.prompts.errors.front();
    QVERIFY2(error.find(c.said) != std::string::npos && error.find(c.named) != std::string::npos,
             (c.what + std::string(": ") + error).c_str());
    QVERIFY2(!fs::exists(out), c.what);
  }
}

// A posterior sampled in the fit window is what the draws come from; Stop
// ends after the running draws and Run goes on with the others.
void PredictWindowTest::posteriorDrawsStopAndResume() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  std::unique_ptr<TFitForm> fit =
      FittedChamber(fixture, "\n[posterior]\nwalkers = 8\nsteps = 40\nburn_in = 10\n");
  QVERIFY(fit);
  WhenModal([](QWidget* settings) { settings->findChild<QPushButton*>("SampleButton")->click(); });
  fit->findChild<QPushButton*>("PosteriorButton")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!fit->running(), 60000);
  QVERIFY(fit->hasPosterior());
  const fs::path out = fixture.folder / "room prediction";
  fixture.prompts.files = {Demos(fixture) / kRoom};

  InPredictForm(*fit, [&](TPredictForm& form) {
    form.findChild<QPushButton*>("ChooseTarget")->click();
    QVERIFY(form.findChild<QComboBox*>("SourceChoice")->currentText().contains("posterior"));
    form.findChild<QLineEdit*>("FolderEdit")->setText(Q(out.string()));
    auto* progress = form.findChild<QProgressBar*>("ProgressBar");
    auto* status = form.findChild<QLabel*>("StatusLabel");
    form.findChild<QPushButton*>("RunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(progress->format() == "%v of %m draws" && progress->value() >= 1,
                             60000);
    form.findChild<QPushButton*>("StopButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.running(), 60000);
    const int ran = form.outcome().ran;
    QVERIFY(form.outcome().stopped);
    QVERIFY2(ran >= 1 && ran < kDefaultDraws, qPrintable(QString::number(ran)));
    QVERIFY2(status->text().startsWith("Stopped after the running draws"),
             qPrintable(status->text()));
    QVERIFY(!fs::exists(out / kBandsFile));

    // Other draws would not go on from these: refused, until the settings are
    // those of the stopped run again.
    auto* source = form.findChild<QComboBox*>("SourceChoice");
    source->setCurrentIndex(1);
    form.findChild<QPushButton*>("RunButton")->click();
    QVERIFY(!form.running());
    QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
    QVERIFY2(
        fixture.prompts.errors.front().find("was made with other settings") != std::string::npos,
        fixture.prompts.errors.front().c_str());
    source->setCurrentIndex(0);
    form.findChild<QPushButton*>("RunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.running(), 60000);
    QCOMPARE(form.outcome().toRun, kDefaultDraws - ran);
    QVERIFY2(status->text().startsWith("1000 of 1000 draws ran, drawn from the posterior's"),
             qPrintable(status->text()));
    QVERIFY(fs::exists(out / kBandsFile));
    QVERIFY(fs::exists(out / "fit" / "posterior.csv"));
  });
  QCOMPARE(fixture.prompts.errors.size(), std::size_t(1));
}

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::PredictWindowTest)
#include "predict_window_test.moc"
