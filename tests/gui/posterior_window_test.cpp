// The fit window's "Posterior...": the sampler's settings asked first
// (prefilled from the description, checked, with the runs they take); a
// short chain on the demonstration's fit shown as a table of the posterior
// result and, in the next tab, a drawn pairs plot, saved with the fit's files
// and as a picture; Stop keeping the samples so far; a new fit discarding the
// posterior.
#include <QLabel>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>

#include "common/number_format.h"
#include "common/text_file.h"
#include "fit/fit_files.h"
#include "fit/posterior_files.h"
#include "gui/fit_form.h"
#include "gui/offscreen_test_main.h"
#include "gui/pairs_plot_view.h"
#include "gui/posterior_settings_form.h"
#include "gui/qt_text.h"
#include "gui/window_fixture.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

// The demonstration's fit with one start, and with `posterior` appended
// (a [posterior] table, or nothing).
fs::path ShortFit(const WindowFixture& fixture, const std::string& posterior) {
  const fs::path demos = fixture.folder / "Corvane Work Folder" / "Demos";
  std::string toml;
  if (!ReadFileBytes(demos / "Chamber test.fit.toml", toml).ok()) return {};
  toml.replace(toml.find("starts = 4"), 10, "starts = 1");
  const fs::path file = demos / "Short.fit.toml";
  return WriteFileAtomically(file, toml + posterior).ok() ? file : fs::path();
}

std::unique_ptr<TFitForm> OpenFit(WindowFixture& fixture, const fs::path& fitFile) {
  FitModel model;
  if (!TFitForm::Open(fitFile, fixture.folders.labelSet(0), model).ok()) return nullptr;
  auto form =
      std::make_unique<TFitForm>(std::move(model), fixture.prompts, fixture.form->session());
  form->show();
  return form;
}

void Click(QWidget* parent, const char* button) {
  QPushButton* found = parent->findChild<QPushButton*>(button);
  QVERIFY2(found, button);
  QTest::mouseClick(found, Qt::LeftButton);
}

bool Fit(TFitForm& form) {
  form.findChild<QPushButton*>("RunButton")->click();
  return QTest::qWaitFor([&] { return !form.running(); }, 120000) && form.hasResult();
}

// Clicks "Posterior...", sets the walkers and steps in the settings asked
// (the burn-in as prefilled) and starts the sampling.
void StartSampling(TFitForm& form, int walkers, int steps) {
  WhenModal([=](QWidget* dialog) {
    QVERIFY(qobject_cast<TPosteriorSettingsForm*>(dialog));
    dialog->findChild<QSpinBox*>("WalkersSpin")->setValue(walkers);
    dialog->findChild<QSpinBox*>("StepsSpin")->setValue(steps);
    Click(dialog, "SampleButton");
  });
  Click(&form, "PosteriorButton");
}

QString Cell(QTableWidget* table, int row, int column) {
  QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

bool Near(const QString& shown, double value, double tolerance) {
  bool ok = false;
  const double number = shown.toDouble(&ok);
  return ok && std::abs(number - value) <= tolerance * std::abs(value);
}

// Some pixels of the widget are neither white nor grey: the drawing's blue.
bool ShowsColour(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > c.red() + 40) return true;
    }
  return false;
}

}  // namespace

class PosteriorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void settingsArePrefilledCheckedAndCounted();
  void shortChainIsShownSavedAndDiscardedByANewFit();
  void stopKeepsTheSamplesSoFar();
};

void PosteriorWindowTest::settingsArePrefilledCheckedAndCounted() {
  struct Case {
    const char* what;
    int walkers, steps, burnIn, thin;
    bool valid;
    const char* said;
  };
  const Case cases[] = {
      {"as given", 8, 100, 20, 1, true,
       "8 walkers × 100 steps: about 800 runs of the model, "
       "keeping 640 samples (80 steps of each walker"},
      {"thinned", 32, 2000, 500, 4, true, "about 64,000 runs of the model, keeping 12,000 samples"},
      {"odd walkers", 9, 100, 20, 1, false, "The walkers must be an even number."},
      {"burn-in past the steps", 8, 100, 100, 1, false, "The burn-in leaves no steps"},
  };
  for (const Case& c : cases) {
    TPosteriorSettingsForm form({8, 50, 10, 1}, 3, nullptr);
    auto* walkers = form.findChild<QSpinBox*>("WalkersSpin");
    QCOMPARE(walkers->value(), 8);
    QCOMPARE(walkers->minimum(), 6);  // twice the sampled quantities
    walkers->setValue(c.walkers);
    form.findChild<QSpinBox*>("StepsSpin")->setValue(c.steps);
    form.findChild<QSpinBox*>("BurnInSpin")->setValue(c.burnIn);
    form.findChild<QSpinBox*>("ThinSpin")->setValue(c.thin);
    const QString runs = form.findChild<QLabel*>("RunsLabel")->text();
    QVERIFY2(runs.contains(c.said), qPrintable(QString(c.what) + ": " + runs));
    QCOMPARE(form.findChild<QPushButton*>("SampleButton")->isEnabled(), c.valid);
    const PosteriorSettings s = form.settings();
    QCOMPARE(s.walkers, c.walkers);
    QCOMPARE(s.steps, c.steps);
    QCOMPARE(s.burnIn, c.burnIn);
    QCOMPARE(s.thin, c.thin);
  }
  // Without walkers in the description: the sampler's default for 3 quantities.
  TPosteriorSettingsForm defaults(PosteriorSettings{}, 3, nullptr);
  QCOMPARE(defaults.findChild<QSpinBox*>("WalkersSpin")->value(), DefaultWalkers(3));
  QCOMPARE(defaults.findChild<QSpinBox*>("StepsSpin")->value(), PosteriorSettings{}.steps);
}

void PosteriorWindowTest::shortChainIsShownSavedAndDiscardedByANewFit() {
  WindowFixture fixture;
  QVERIFY(fixture.start());
  const fs::path fitFile =
      ShortFit(fixture, "\n[posterior]\nwalkers = 12\nsteps = 60\nburn_in = 20\n");
  std::unique_ptr<TFitForm> form = OpenFit(fixture, fitFile);
  QVERIFY(form);
  QVERIFY(!form->findChild<QPushButton*>("PosteriorButton")->isEnabled());  // no estimates yet
  QVERIFY(Fit(*form));

  // The settings come prefilled from the description; the steps are changed.
  std::vector<int> prefilled;
  WhenModal([&](QWidget* dialog) {
    for (const char* name : {"WalkersSpin", "StepsSpin", "BurnInSpin"})
      prefilled.push_back(dialog->findChild<QSpinBox*>(name)->value());
    dialog->findChild<QSpinBox*>("StepsSpin")->setValue(80);
    Click(dialog, "SampleButton");
  });
  Click(form.get(), "PosteriorButton");
  QCOMPARE(prefilled, (std::vector<int>{12, 60, 20}));
  QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 60000);
  QVERIFY(form->hasPosterior());
  QVERIFY(fixture.prompts.errors.empty());
  const PosteriorResult& p = form->posterior();
  QCOMPARE(p.walkers, 12);
  QCOMPARE(p.steps, 80);
  QCOMPARE(p.sampleCount(), std::size_t(12 * 60));

  // The tab: a row per parameter with its unit, numbers as sampled.
  auto* tabs = form->findChild<QTabWidget*>("ResultTabs");
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Posterior"));
  auto* table = form->findChild<QTableWidget*>("PosteriorTable");
  auto* estimates = form->findChild<QTableWidget*>("ParameterTable");
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(p.summary.size(), std::size_t(3));
  for (int k = 0; k < 3; ++k) {
    const PosteriorSummary& s = p.summary[k];
    const QString row = Cell(table, k, 0);
    QCOMPARE(row, Q(s.name));
    QCOMPARE(Cell(table, k, 1), Cell(estimates, k, 1));
    QVERIFY2(Near(Cell(table, k, 2), s.mean, 1e-5), qPrintable(row));
    QVERIFY2(Near(Cell(table, k, 3), s.median, 1e-5), qPrintable(row));
    QVERIFY2(Near(Cell(table, k, 4), s.low, 1e-3), qPrintable(row));
    QVERIFY2(Near(Cell(table, k, 5), s.high, 1e-3), qPrintable(row));
    QVERIFY2(s.low < s.median && s.median < s.high, qPrintable(row));
    QVERIFY2(Near(Cell(table, k, 6), p.diagnostics.autocorrelationTime[k], 1e-2), qPrintable(row));
    QVERIFY2(Near(Cell(table, k, 8), p.diagnostics.splitRHat[k], 1e-3), qPrintable(row));
  }
  const QString summary = form->findChild<QLabel*>("PosteriorSummary")->text();
  QVERIFY2(summary.contains("12 walkers, 80 steps, burn-in 20") &&
               summary.contains("720 samples") &&
               summary.contains("Acceptance " + Q(FormatFixed(p.diagnostics.acceptance, 3, 2))),
           qPrintable(summary));
  // So short a chain is not to be trusted, and the window says why.
  QVERIFY(!p.warnings.empty());
  auto* warnings = form->findChild<QLabel*>("PosteriorWarnings");
  QVERIFY(warnings->isVisible());
  QVERIFY2(warnings->text().contains(Q(p.warnings.front())), qPrintable(warnings->text()));
  // The pairs plot in the tab beside it, drawn.
  auto* pairs = form->findChild<TPairsPlotView*>("PairsPlot");
  QCOMPARE(tabs->tabText(tabs->indexOf(pairs)), QString("Pairs plot"));
  tabs->setCurrentWidget(pairs);
  QVERIFY(pairs->hasDrawing());
  QTRY_VERIFY(ShowsColour(pairs->findChild<QWidget*>("PairsCanvas")));

  // Save results: the fit's files with the posterior's, the pairs plot as shown.
  const fs::path results = fixture.folder / "results";
  fixture.prompts.files = {results};
  Click(form.get(), "SaveButton");
  QVERIFY(fixture.prompts.errors.empty());
  std::string csv, svg, report;
  QVERIFY(ReadFileBytes(results / kPosteriorFile, csv).ok());
  QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), std::ptrdiff_t(p.sampleCount() + 1));
  QVERIFY(ReadFileBytes(results / kFitReportFile, report).ok());
  QVERIFY(report.find("Posterior: ") != std::string::npos);
  QVERIFY(ReadFileBytes(results / kPairsPlotFile, svg).ok());
  const QString status = form->findChild<QLabel*>("StatusLabel")->text();
  QVERIFY2(status.contains("posterior.csv, pairs.svg"), qPrintable(status));
  QVERIFY(form->findChild<QPushButton*>("SaveButton")->toolTip().contains("pairs.svg"));

  // The pairs plot alone: the same SVG, a PNG twice its size, a printed page.
  const QString svgCopy = Q((fixture.folder / "pairs copy.svg").string());
  const QString png = Q((fixture.folder / "pairs.png").string());
  QVERIFY(pairs->saveSvg(svgCopy) && pairs->savePng(png));
  std::string copied;
  QVERIFY(ReadFileBytes(S(svgCopy), copied).ok());
  QCOMPARE(copied, svg);
  QSvgRenderer parsed(svgCopy);
  QVERIFY(parsed.isValid() && !parsed.defaultSize().isEmpty());
  const QImage picture(png);
  QCOMPARE(picture.size(), parsed.defaultSize() * 2);
  const fs::path pdf = fixture.folder / "pairs.pdf";
  {
    QPdfWriter writer(Q(pdf.string()));
    QVERIFY(pairs->printOn(writer));
  }
  std::string pdfBytes;
  QVERIFY(ReadFileBytes(pdf, pdfBytes).ok() && pdfBytes.rfind("%PDF", 0) == 0);

  // A second posterior replaces the first: two steps after the burn-in are too
  // few to judge, and no diagnostics of the first stay in the table.
  StartSampling(*form, 12, 22);
  QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 60000);
  QCOMPARE(form->posterior().steps, 22);
  QVERIFY(form->posterior().diagnostics.autocorrelationTime.empty());
  QCOMPARE(table->rowCount(), 3);
  for (int k = 0; k < 3; ++k) {
    QVERIFY(Near(Cell(table, k, 2), form->posterior().summary[k].mean, 1e-5));
    for (int column = 6; column <= 8; ++column)
      QVERIFY2(Cell(table, k, column).isEmpty(), qPrintable(Cell(table, k, column)));
  }
  QVERIFY(warnings->text().contains("Too few steps after the burn-in"));

  // A new fit replaces the estimates the posterior was sampled from.
  QVERIFY(Fit(*form));
  QVERIFY(!form->hasPosterior());
  QCOMPARE(tabs->count(), 2);
  fixture.prompts.files = {fixture.folder / "results 2"};
  Click(form.get(), "SaveButton");
  QVERIFY(fs::exists(fixture.folder / "results 2" / kEstimatesFile));
  QVERIFY(!fs::exists(fixture.folder / "results 2" / kPosteriorFile));
  QVERIFY(fixture.prompts.allUsed());
}

// Stop past the burn-in keeps the samples of the steps done and says it
// stopped; within the burn-in there are none, and no posterior is shown.
void PosteriorWindowTest::stopKeepsTheSamplesSoFar() {
  struct Case {
    int burnIn;
    bool kept;
  };
  for (const Case c : {Case{5, true}, Case{90000, false}}) {
    WindowFixture fixture;
    QVERIFY(fixture.start());
    const fs::path fitFile = ShortFit(
        fixture, "\n[posterior]\nsteps = 100000\nburn_in = " + std::to_string(c.burnIn) + "\n");
    std::unique_ptr<TFitForm> form = OpenFit(fixture, fitFile);
    QVERIFY(form);
    QVERIFY(Fit(*form));
    StartSampling(*form, 8, 100000);
    auto* progress = form->findChild<QProgressBar*>("ProgressBar");
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 15, 60000);
    Click(form.get(), "StopButton");
    QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 60000);
    QVERIFY(form->findChild<QPushButton*>("PosteriorButton")->isEnabled());
    const QString status = form->findChild<QLabel*>("StatusLabel")->text();
    auto* tabs = form->findChild<QTabWidget*>("ResultTabs");
    if (!c.kept) {
      QVERIFY(!form->hasPosterior());
      QCOMPARE(tabs->count(), 2);
      QVERIFY2(status.contains("within the burn-in of 90,000: no samples were kept"),
               qPrintable(status));
      continue;
    }
    QVERIFY(form->hasPosterior());
    const PosteriorResult& p = form->posterior();
    QVERIFY(p.stopped);
    QVERIFY(p.steps >= 15 && p.steps < 100000);
    QCOMPARE(p.sampleCount(), std::size_t(8 * (p.steps - 5)));
    QVERIFY2(
        status.startsWith(QString("Stopped after %1 of 100,000 steps").arg(CountText(p.steps))),
        qPrintable(status));
    QCOMPARE(tabs->count(), 4);
    QVERIFY(form->findChild<QLabel*>("PosteriorSummary")->text().contains("(stopped)"));
    QVERIFY(form->findChild<QLabel*>("PosteriorWarnings")->text().contains("Stopped after"));
    QCOMPARE(form->findChild<QTableWidget*>("PosteriorTable")->rowCount(), 3);
    QVERIFY(form->findChild<TPairsPlotView*>("PairsPlot")->hasDrawing());
  }
}

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::PosteriorWindowTest)
#include "posterior_window_test.moc"
