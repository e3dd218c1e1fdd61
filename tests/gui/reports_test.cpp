// The Inspect report in its window, the printing of reports and output tables
// to PDF files, and the report window's Save as and Find.
#include <QAction>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "common/text_file.h"
#include "document/model_file.h"
#include "gui/offscreen_test_main.h"
#include "gui/printing.h"
#include "gui/qt_text.h"
#include "gui/report_form.h"
#include "gui/table_pages.h"
#include "gui/window_fixture.h"
#include "report/inspect_report.h"
#include "shell/help_pages.h"
#include "support/model_builder.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDemo = "Vinyl flooring and sorbing walls.svoc";

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF file, one entry per page.
QStringList PdfPages(const fs::path& pdf) {
  QStringList pages = Output("pdftotext", {"-layout", Q(pdf), "-"}).split('\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

void PdfPrinter(QPrinter& printer, const fs::path& pdf) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Q(pdf));
}

// The title line a print job of that name carries: the name and today's date.
QString TitleStart(const QString& name) {
  return name + " (" + Q(HeaderNow("").date) + " / ";
}

}  // namespace

class ReportsTest : public QObject {
  Q_OBJECT

 private slots:
  // Under a font setup of the test's own, the system's fixed font must be the
  // setup's monospace family, or the setup shows nothing; a setup whose font
  // is not installed is skipped.
  void initTestCase() {
    const QString family = qEnvironmentVariable("CORVANE_MONOSPACE_FAMILY");
    if (family.isEmpty()) return;
    // A font cache may still list a family whose files are gone: what a font
    // of that family resolves to tells whether it is really there.
    if (!QFontDatabase::families().contains(family) || QFontInfo(QFont(family)).family() != family)
      QSKIP(qPrintable(family + " is not installed"));
    QCOMPARE(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(), family);
  }

  void inspectShowsTheCommandLineReport() {
    WindowFixture window;
    QVERIFY(window.start());
    const fs::path demo = window.folder / "Corvane Work Folder" / "Demos" / kDemo;
    window.form->openModelFile(demo);
    QString shown;
    WhenModal([&](QWidget* dialog) {
      QCOMPARE(dialog->objectName(), QString("TReportForm"));
      QCOMPARE(dialog->windowTitle(), QString("Model Inspection"));
      auto* text = dialog->findChild<QPlainTextEdit*>("RichEdit1");
      QVERIFY(text->isReadOnly());
      shown = text->toPlainText();
      // Columns line up when every character is as wide as any other.
      const QFontMetricsF metrics(text->font());
      const qreal width = metrics.horizontalAdvance('M');
      QVERIFY(width > 0);
      for (const QString& line : shown.split('\n'))
        QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(line) + width, (line.size() + 1) * width),
                 qPrintable(QFontInfo(text->font()).family() + ": " + line));
      dialog->findChild<QPushButton*>("CloseButton")->click();
    });
    auto* inspect = window.find<QAction>("SB_Inspect");
    QCOMPARE(inspect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    inspect->trigger();
    QVERIFY(window.prompts.errors.empty());

    QStringList cli = Output(CORVANE_CLI, {"inspect", Q(demo)}).split('\n');
    QStringList report = shown.split('\n');
    QVERIFY(report.size() > 50);
    QVERIFY(cli.size() >= report.size());
    // The second line is the date and time of the report.
    for (int line = 0; line < report.size(); ++line)
      if (line != 1) QCOMPARE(report[line], cli[line]);
  }

  void inspectOfAFaultyModelShowsTheFaultAndNoReport() {
    WindowFixture window;
    QVERIFY(window.start());
    ModelDocument faulty = ValidModel();
    faulty.roomVolume = "0";
    const fs::path path = window.folder / "faulty.svoc";
    QVERIFY(WriteModel(path, faulty).ok());
    window.form->openModelFile(path);
    bool reportShown = false;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        reportShown = true;
        dialog->close();
      }
    });
    window.find<QAction>("SB_Inspect")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!reportShown);
    QCOMPARE(window.prompts.errors.size(), std::size_t{1});
  }

  void aPrintedReportCarriesItsTitleAndEveryLine() {
    ScriptedPrompts prompts;
    QStringList lines;
    for (int i = 0; i < 150; ++i)
      lines << QString("Line %1 of the report").arg(i + 1);
    TReportForm form("Run-batch Report", "Run-batch Report", lines, "report", prompts);
    const fs::path pdf = fs::temp_directory_path() / "corvane-report-test.pdf";
    QPrinter printer;
    PdfPrinter(printer, pdf);
    QVERIFY(form.printTo(printer));
    const QStringList pages = PdfPages(pdf);
    QVERIFY2(pages.size() >= 2, "150 lines take more than a page");
    for (const QString& page : pages)
      QVERIFY(page.contains(TitleStart("Run-batch Report")));
    QVERIFY(pages.first().contains("Line 1 of the report"));
    QVERIFY(pages.last().contains("Line 150 of the report"));
    fs::remove(pdf);
    QVERIFY(prompts.errors.empty());

    // A printer that cannot start says so.
    PdfPrinter(printer, fs::temp_directory_path() / "no such folder" / "report.pdf");
    QVERIFY(!form.printTo(printer));
    QCOMPARE(prompts.errors, std::vector<std::string>{kPrinterError});
  }

  void theReportIsSavedAsUtf8TextAndFound() {
    ScriptedPrompts prompts;
    TReportForm form("Model Inspection", "Corvane Model File",
                     {"Compiled SVOC Model: File name = Küche.svoc", "", "BUILDING"}, "report",
                     prompts);
    const fs::path saved = fs::temp_directory_path() / "corvane-report-test.txt";
    QVERIFY(form.saveTo(Q(saved)));
    std::string bytes;
    QVERIFY(ReadFileBytes(saved, bytes).ok());
    QCOMPARE(QString::fromUtf8(bytes), form.text() + "\n");
    QVERIFY(QString::fromUtf8(bytes).contains("Küche"));
    fs::remove(saved);

    auto* find = form.findChild<QLineEdit*>("findField");
    auto* text = form.findChild<QPlainTextEdit*>("RichEdit1");
    find->setText("building");
    QVERIFY(form.findNext());
    QCOMPARE(text->textCursor().selectedText(), QString("BUILDING"));
    QVERIFY(form.findNext());  // round to the top again
    QCOMPARE(text->textCursor().blockNumber(), 2);
    find->setText("absent");
    QVERIFY(!form.findNext());

    // A folder cannot be written over.
    QVERIFY(!form.saveTo(Q(fs::temp_directory_path())));
    QCOMPARE(prompts.errors.size(), std::size_t{1});
  }

  // Enter in the Find field goes to the next match and leaves the window open,
  // in the Inspect report (from the main window) and in the batch report;
  // Escape closes it.
  void enterInFindFindsAndOnlyCloseOrEscapeClose_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("Inspect report") << "inspect";
    QTest::newRow("batch report") << "batch";
  }
  void enterInFindFindsAndOnlyCloseOrEscapeClose() {
    QFETCH(QString, window);
    auto enterFinds = [](QWidget* dialog) {
      auto* find = dialog->findChild<QLineEdit*>("findField");
      auto* text = dialog->findChild<QPlainTextEdit*>("RichEdit1");
      find->setFocus();
      QTest::keyClicks(find, "e");
      QTest::keyClick(find, Qt::Key_Return);
      QVERIFY(dialog->isVisible());
      const int first = text->textCursor().position();
      QTest::keyClick(find, Qt::Key_Enter);
      QVERIFY(dialog->isVisible());
      QVERIFY(text->textCursor().hasSelection());
      QVERIFY(text->textCursor().position() != first);
      QTest::keyClick(find, Qt::Key_Escape);
      QVERIFY(!dialog->isVisible());
    };
    if (window == "batch") {
      ScriptedPrompts prompts;
      TReportForm form("Run-batch Report", "Run-batch Report",
                       {"Batch run report", "", "     a.svoc = Success", "     b.svoc = Success"},
                       "report", prompts);
      form.show();
      enterFinds(&form);
      return;
    }
    WindowFixture fixture;
    QVERIFY(fixture.start());
    fixture.form->openModelFile(fixture.folder / "Corvane Work Folder" / "Demos" / kDemo);
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
      shown = true;
      enterFinds(dialog);
    });
    fixture.find<QAction>("SB_Inspect")->trigger();
    QVERIFY(shown);
  }

  void tableColumnsAndRowsAreCutIntoPages() {
    // Widths 10, then 30 each: the time column starts every group.
    const std::vector<TablePage> pages = TablePages({10, 30, 30, 30, 30, 30}, 75, 1, 2, 11, 4);
    QCOMPARE(pages.size(), std::size_t{9});  // 3 column groups x 3 runs of rows
    QCOMPARE(pages[0].columns, (std::vector<int>{0, 1, 2}));
    QCOMPARE(pages[3].columns, (std::vector<int>{0, 3, 4}));
    QCOMPARE(pages[6].columns, (std::vector<int>{0, 5}));
    QCOMPARE(pages[1].firstRow, 6);
    QCOMPARE(pages[2].lastRow, 11);
    // A column wider than the page stands alone; a table without rows still
    // shows its header.
    QCOMPARE(TablePages({10, 100, 5}, 50, 1, 2, 1, 4).size(), std::size_t{2});
  }

  void aPrintedTableOfFortyColumnsAndAThousandRows() {
    StringGrid grid(41, 1002);
    grid.setCell(0, 0, "time");
    grid.setCell(0, 1, "(h)");
    for (int column = 1; column <= 40; ++column) {
      grid.setCell(column, 0, "Col" + std::to_string(column));
      grid.setCell(column, 1, "(ug/m3)");
    }
    for (int row = 2; row < 1002; ++row) {
      grid.setCell(0, row, "T" + std::to_string(row - 1));
      for (int column = 1; column <= 40; ++column)
        grid.setCell(column, row, "1.234E-05");
    }
    const fs::path pdf = fs::temp_directory_path() / "corvane-table-test.pdf";
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    PdfPrinter(printer, pdf);
    QVERIFY(PrintTables(printer, PrintTitle("Corvane output tables"),
                        {{"Concentrations", &grid, 2, 1001}}));
    const QStringList pages = PdfPages(pdf);
    fs::remove(pdf);

    // Every page: the title, the header row with the time column, a unit row.
    QRegularExpression time("\\btime\\b");
    for (const QString& page : pages) {
      QVERIFY(page.contains(TitleStart("Corvane output tables")));
      QVERIFY(page.contains(time));
      QVERIFY(page.contains("(ug/m3)"));
    }
    // Each column is on the pages of one group: one page per run of rows.
    auto pagesWith = [&](const QString& text) {
      QRegularExpression word("\\b" + text + "\\b");
      return static_cast<int>(std::count_if(
          pages.begin(), pages.end(), [&](const QString& page) { return page.contains(word); }));
    };
    const int runs = pagesWith("Col1");
    QVERIFY2(runs > 1, "a thousand rows take more than a page");
    int groups = 1;
    for (int column = 1; column <= 40; ++column) {
      QCOMPARE(pagesWith(QString("Col%1").arg(column)), runs);
      // A column that does not share a header line with the one before begins a group.
      if (column > 1 && pagesWith(QString("Col%1\\b.*\\bCol%2").arg(column - 1).arg(column)) == 0)
        ++groups;
    }
    QVERIFY2(groups > 1, "forty columns take more than a page's width");
    QCOMPARE(pages.size(), groups * runs);
    // Every row is printed once in each group.
    QCOMPARE(pagesWith("T1"), groups);
    QCOMPARE(pagesWith("T1000"), groups);
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::ReportsTest)
#include "reports_test.moc"
