// Run batch from the main window: the files chosen and confirmed, the batch
// status window on its worker thread, Stop, the report window, and the model
// the window holds afterwards; the same report lines and CSV files as the
// command line's batch.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "batch/batch_report.h"
#include "common/parallel_for.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "gui/batch_form.h"
#include "gui/offscreen_test_main.h"
#include "gui/qt_text.h"
#include "gui/window_fixture.h"
#include "shell/batch_choice.h"
#include "support/failing_receiver.h"
#include "support/model_builder.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

fs::path Model(const fs::path& folder, const std::string& name, const ModelDocument& document) {
  const fs::path path = folder / name;
  return WriteModel(path, document).ok() ? path : fs::path();
}

// Waits for the modal window named `name` to show, then runs `act` on it; the
// windows before it (the batch status window) come and go on their own. A
// failed check inside `act` closes the window, so that the test does not hang.
void WhenModalNamed(const QString& name, std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->objectName() != name) return;
    poll->stop();
    poll->deleteLater();
    act(dialog);
    if (QTest::currentTestFailed() && dialog->isVisible()) dialog->close();
  });
  poll->start();
}

// The report's lines without the three dated ones at its end.
QStringList Undated(QStringList lines) {
  while (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines.mid(0, std::max<int>(0, lines.size() - 3));
}

QStringList CliBatch(const std::vector<fs::path>& files, const QString& solver = "rkf45") {
  QStringList arguments{"batch", "--solver", solver};
  for (const fs::path& file : files)
    arguments << Q(file);
  QProcess process;
  process.start(CORVANE_CLI, arguments);
  process.waitForFinished(120000);
  return QString::fromUtf8(process.readAllStandardOutput()).split('\n');
}

std::string Bytes(const fs::path& path) {
  std::string bytes;
  return ReadFileBytes(path, bytes).ok() ? bytes : std::string();
}

// A CSV file's table, without its first lines that name the file, the date and time.
std::string CsvTable(const fs::path& path) {
  const std::string bytes = Bytes(path);
  std::size_t start = 0;
  for (int line = 0; line < 3 && start != std::string::npos; ++line)
    start = bytes.find('\n', start + 1);
  return start == std::string::npos ? std::string() : bytes.substr(start);
}

}  // namespace

class BatchWindowTest : public QObject {
  Q_OBJECT

  // Runs a batch from the window and returns its report's lines. A model in
  // the window is not saved first.
  QStringList windowBatch(WindowFixture& window, const std::vector<fs::path>& files,
                          std::function<void(QWidget*)> during = {},
                          const char* command = "MI_RunBatch") {
    if (!window.form->session().NothingToSave())
      window.prompts.answers.push_back(Answer::No);  // "Save current model?"
    window.prompts.fileLists.push_back(files);
    window.prompts.answers.push_back(Answer::Yes);  // the confirmation
    auto lines = std::make_shared<QStringList>();
    // The status window is the first modal window; `during` runs once it shows.
    if (during) WhenModal(during);
    WhenModalNamed("TbReportForm", [lines](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Run-batch Report"));
      *lines = dialog->findChild<QPlainTextEdit*>("RichEdit1")->toPlainText().split('\n');
      dialog->findChild<QPushButton*>("CloseButton")->click();
    });
    window.find<QAction>(command)->trigger();
    return *lines;
  }

 private slots:
  void theWindowsBatchReportsAndWritesAsTheCommandLines() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path folder = window.folder / "batch";
    fs::create_directories(folder);
    ModelDocument faulty = AmbientRoom("0.01");
    faulty.roomVolume = "0";
    const std::vector<fs::path> files = {
        Model(folder, "faulty.svoc", faulty), Model(folder, "good.svoc", AmbientRoom("0.01")),
        Model(folder, "held open.svoc", AmbientRoom("0.01")), folder / "vanished.svoc"};
    // A spreadsheet holds the earlier results of the third model open.
    QVERIFY(WriteFileAtomically(folder / "held open.csv", "an earlier run").ok());
    QVERIFY(WriteFileAtomically(folder / ".~lock.held open.csv#", "someone").ok());

    const QStringList report = windowBatch(window, files);
    QVERIFY(window.prompts.allUsed());
    QCOMPARE(window.prompts.questions, std::vector<std::string>{BatchConfirmation(files)});
    QVERIFY(report.contains("     " + Q(PadFileName("good.svoc") + kSuccess)));
    QVERIFY(report.contains("     " + Q(PadFileName("faulty.svoc") + kCompileError)));
    QVERIFY(report.contains("     " + Q(PadFileName("vanished.svoc") + kOpenFileError)));
    QVERIFY(report.contains("     " + Q(PadFileName("held open.svoc") +
                                        FileOpenSuffix((folder / "held open.csv").string()))));
    const std::string good = CsvTable(folder / "good.csv");
    QVERIFY(!good.empty());

    // The window holds the last model the batch opened, with its tables
    // (none: its CSV file was held open, so it did not run).
    QVERIFY(window.form->windowTitle().endsWith("held open.svoc"));
    QCOMPARE(window.form->session().ModelFname(), files[2]);

    fs::remove(folder / "good.csv");
    QCOMPARE(Undated(report), Undated(CliBatch(files)));
    QCOMPARE(CsvTable(folder / "good.csv"), good);

    // Two models at once give the same report.
    QStringList twoAtOnce = windowBatch(window, files, [](QWidget* dialog) {
      auto* jobs = dialog->findChild<QSpinBox*>("JobsSpin");
      if (ProcessorCount() > 1) QVERIFY(jobs);
      if (jobs) jobs->setValue(2);
    });
    QCOMPARE(Undated(twoAtOnce), Undated(report));
  }

  // The second model's run runs out of memory at its row 3: it fails with the
  // reason, the batch goes on, and the window's batch runs again.
  void aModelWhoseRunThrowsFailsAndTheBatchGoesOn() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path folder = window.folder / "batch";
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (const char* name : {"a.svoc", "b.svoc", "c.svoc"})
      files.push_back(Model(folder, name, AmbientRoom("0.01")));
    FailingReceiver failing(1001 + 3);  // each model writes 1001 rows
    BatchSettings settings;
    settings.labelSet = window.form->session().labelSet();
    settings.receivers = {&failing};
    TBatchForm status(files, settings, window.prompts);
    status.runModal();
    const std::vector<std::string> expected = {
        PadFileName("a.svoc") + kSuccess, PadFileName("b.svoc") + " = Fail (not enough memory)",
        PadFileName("c.svoc") + kSuccess};
    QCOMPARE(status.summary().entries, expected);
    QCOMPARE(status.findChild<QListWidget*>("StatusList")->item(1)->text(), Q(expected[1]));
    QVERIFY(!fs::exists(folder / "b.csv"));

    const QStringList report = windowBatch(window, files);
    QVERIFY(report.contains("     " + Q(PadFileName("b.svoc") + kSuccess)));
  }

  void theWindowHoldsTheLastModelAndItsTables() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path folder = window.folder / "batch";
    fs::create_directories(folder);
    const std::vector<fs::path> files = {Model(folder, "first.svoc", AmbientRoom("0.01")),
                                         Model(folder, "last.svoc", AmbientRoom("0.02"))};
    windowBatch(window, files);
    QCOMPARE(window.form->session().ModelFname(), files[1]);
    QCOMPARE(window.form->document().duration, std::string("0.02"));
    auto* grid = window.find<QTableWidget>("Grid_O");
    QVERIFY(grid->rowCount() > 1000);
    QVERIFY(grid->item(1001, 0) && !grid->item(1001, 0)->text().isEmpty());
  }

  void theStiffSolversBatchWritesTheCommandLinesFiles() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path folder = window.folder / "batch";
    fs::create_directories(folder);
    const std::vector<fs::path> files = {Model(folder, "year.svoc", AmbientRoom("1"))};
    const QStringList report = windowBatch(
        window, files,
        [](QWidget* dialog) {
          QCOMPARE(dialog->windowTitle(), QString("Run batch (stiff solver)"));
        },
        "MI_RunBatchFast");
    QVERIFY(report.contains("     " + Q(PadFileName("year.svoc") + kSuccess)));
    const std::string stiff = CsvTable(folder / "year.csv");
    QCOMPARE(Undated(CliBatch(files, "bdf")), Undated(report));
    QCOMPARE(CsvTable(folder / "year.csv"), stiff);
  }

  void stopDuringTheSecondFileEndsTheBatch() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path folder = window.folder / "batch";
    fs::create_directories(folder);
    std::vector<fs::path> files = {Model(folder, "a.svoc", AmbientRoom("0.01"))};
    for (const char* name : {"b.svoc", "c.svoc", "d.svoc"})
      files.push_back(Model(folder, name, AmbientRoom("50")));
    const QStringList report = windowBatch(window, files, [&window](QWidget* dialog) {
      auto* heading = dialog->findChild<QLabel*>("Heading");
      QTRY_COMPARE_WITH_TIMEOUT(heading->text(), QString("Running file 2 of 4 (b.svoc)"), 20000);
      auto* now = dialog->findChild<QLabel*>("Label4");
      QTRY_VERIFY_WITH_TIMEOUT(now->text() != "0", 20000);
      QVERIFY(!now->text().endsWith(" h"));
      window.prompts.answers.push_back(Answer::Yes);  // "Are you sure ...?"
      dialog->findChild<QPushButton*>("StopButton")->click();
    });
    QVERIFY(report.contains("(USER INTERUPTED)"));
    QVERIFY(report.contains("     " + Q(PadFileName("a.svoc") + kSuccess)));
    for (const char* name : {"b.svoc", "c.svoc", "d.svoc"})
      QVERIFY2(report.contains("     " + Q(PadFileName(name))), name);
    QVERIFY(!fs::exists(folder / "b.csv"));
    QVERIFY(window.prompts.allUsed());
  }

  void noFileChosenIsSaid() {
    WindowFixture window;
    QVERIFY(window.start());
    window.prompts.fileLists.push_back(std::vector<fs::path>{});
    window.find<QAction>("MI_RunBatch")->trigger();
    QCOMPARE(window.prompts.errors, std::vector<std::string>{kNoModelFilesSelected});
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::BatchWindowTest)
#include "batch_window_test.moc"
