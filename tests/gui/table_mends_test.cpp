// How the component tables read and how they are driven from the keyboard:
// column widths and tool tips, the fixed label column, keys, faults shown in
// their cell, the recent-files dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "document/model_file.h"
#include "document/table_operations.h"
#include "gui/offscreen_test_main.h"
#include "gui/open_recent_form.h"
#include "gui/window_fixture.h"

namespace corvane {
namespace {

// A model whose dust table holds a column for each name, and its Src0 table one
// first-order decay source.
void WriteDustModel(const std::filesystem::path& path, const std::vector<std::string>& names) {
  ModelDocument model;
  ComponentTable& dust = model.table(TableId::dust1);
  for (const std::string& name : names) {
    // Each name goes to the column at the counter, whose number is also written as its header, and
    // the counter then moves on.
    dust.ensureColumnAtCounter();
    WriteListIntoColumn(
        dust.grid, dust.c_avail,
        {std::to_string(dust.c_avail), name, "10", "1e9", "1e-12", "3", "0", "1.2", "1e8"});
    ++dust.c_avail;
  }
  // The Src0 table gets one column at index 1, so its counter is set to 2 by hand; row 2 of that
  // column holds the 4 whose tool tip a test reads.
  ComponentTable& sources = model.table(TableId::Src0);
  sources.ensureColumnAtCounter();
  WriteListIntoColumn(sources.grid, 1, {"1", "Paint", "4", "100", "0.1", "n.a."});
  sources.c_avail = 2;
  QVERIFY(WriteModel(path, model).ok());
}

void OpenModel(WindowFixture& window, const std::filesystem::path& path) {
  window.prompts.answers = {Answer::No};  // "Save current model?" when asked
  // SB_Open takes its file from the scripted file list.
  window.prompts.files = {path};
  window.find<QAction>("SB_Open")->trigger();
  // Clearing the unused No keeps it from answering a later question of the test.
  window.prompts.answers.clear();
}

// Gives the table the keyboard focus in the active window, as after a click.
void FocusOn(WindowFixture& window, QTableWidget* grid) {
  // Key clicks sent to the window handle reach the focused widget only once the window is active,
  // so the wait comes before the focus.
  window.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
  grid->setFocus();
}

QTableWidget* DustTable(WindowFixture& window) {
  // Page 3 and its first inner page hold the dust table.
  window.find<QTabWidget>("PageControl1")->setCurrentIndex(3);
  window.find<QTabWidget>("PageControl_D")->setCurrentIndex(0);
  QApplication::processEvents();  // lays the page out
  return window.find<QTableWidget>("Grid_dust1");
}

// Prompts that note which page is on show when an error is shown.
class PageNotingPrompts : public ScriptedPrompts {
 public:
  QTabWidget* pages = nullptr;
  std::vector<int> pageAtError;
  void showError(const std::string& message) override {
    // Records the page on show at the moment of the error, or -1 while no tab widget is set, then
    // shows the error as the base class does.
    pageAtError.push_back(pages ? pages->currentIndex() : -1);
    ScriptedPrompts::showError(message);
  }
};

}  // namespace

class TableMendsTest : public QObject {
  Q_OBJECT

 private slots:
  void columnsFitTheirNamesAndACutCellShowsItsText() {
    WindowFixture window;
    QVERIFY(window.start());
    // Eighty wide glyphs make a name wider than its column will be, so the third column must cut
    // it and carry it as a tool tip.
    const std::string longName(80, 'w');
    WriteDustModel(window.folder / "dust.svoc", {"Frying oil 1", "Frying oil 2", longName});
    OpenModel(window, window.folder / "dust.svoc");
    QTableWidget* grid = DustTable(window);
    QFontMetrics metrics = grid->fontMetrics();
    for (int column : {1, 2}) {
      // Columns 1 and 2 are wider than their names, so their cells need no tool tip.
      QVERIFY(grid->columnWidth(column) > metrics.horizontalAdvance("Frying oil 1"));
      QCOMPARE(grid->item(1, column)->toolTip(), QString());
    }
    QVERIFY(grid->columnWidth(3) < metrics.horizontalAdvance(QString::fromStdString(longName)));
    QCOMPARE(grid->item(1, 3)->toolTip(), QString::fromStdString(longName));
    QCOMPARE(grid->textElideMode(), Qt::ElideMiddle);  // both ends of a cut text stay

    // The ventilation changes' headings show whole, units included.
    auto* changes = window.find<QTableWidget>("Grid_NN");
    for (int column = 0; column < changes->columnCount(); ++column) {
      const QString heading = changes->item(0, column)->text();
      QVERIFY2(changes->columnWidth(column) > metrics.horizontalAdvance(heading),
               qPrintable(heading));
    }

    // The source type of an empirical source names its model and parameters.
    QString tip = window.find<QTableWidget>("Grid_Src0")->item(2, 1)->toolTip();
    // Row 2 of Src0 holds the 4 written by WriteDustModel, and its tip names the model and its
    // first parameter.
    QVERIFY2(tip.startsWith("First-order decay: parameter 1 = initial emission rate (ug/h)"),
             qPrintable(tip));
  }

  void labelColumnStaysWhileTheDataScrollsAndOpeningScrollsBack() {
    WindowFixture window;
    QVERIFY(window.start());
    // A small window with fourteen dust columns forces a horizontal scroll bar.
    window.form->resize(700, 600);
    std::vector<std::string> names;
    for (int n = 1; n <= 14; ++n)
      names.push_back("Dust class " + std::to_string(n));
    WriteDustModel(window.folder / "dust.svoc", names);
    OpenModel(window, window.folder / "dust.svoc");
    QTableWidget* grid = DustTable(window);
    QApplication::processEvents();
    QScrollBar* sideways = grid->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    // Scrolls fully right; the label view then overlays the table's left edge at the width of
    // column 0, so the row names stay in view.
    sideways->setValue(sideways->maximum());
    auto* labels = grid->findChild<QTableView*>("Grid_dust1_labels");
    QVERIFY(labels);
    QVERIFY(labels->isVisible());
    QCOMPARE(labels->x(), grid->frameWidth());
    QCOMPARE(labels->columnWidth(0), grid->columnWidth(0));
    QCOMPARE(labels->height(), grid->viewport()->height());  // every label row on show
    // Only column 0 shows in the label view.
    QVERIFY(labels->isColumnHidden(1));
    QCOMPARE(labels->model()->index(1, 0).data().toString(), grid->item(1, 0)->text());

    OpenModel(window, window.folder / "dust.svoc");
    // Reopening a model scrolls the table back to the left edge.
    QCOMPARE(sideways->value(), 0);
  }

  void doubleClickEnterAndDeleteOnAColumn() {
    WindowFixture window;
    QVERIFY(window.start());
    WriteDustModel(window.folder / "dust.svoc", {"Frying oil 1", "Frying oil 2"});
    OpenModel(window, window.folder / "dust.svoc");
    QTableWidget* grid = DustTable(window);
    // The key presses below go to the window handle, so the window must be active first.
    QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
    int opened = 0;
    // Each opened editor must show the name of column 2, is counted, and is shut through its close
    // box without saving.
    auto viewAndCancel = [&opened](QWidget* dialog) {
      QCOMPARE(dialog->findChild<QLineEdit*>("Edit1")->text(), QString("Frying oil 2"));
      ++opened;
      dialog->close();
    };

    grid->setCurrentCell(3, 2);
    WhenModal(viewAndCancel);
    // The cell centre is in viewport coordinates; it is mapped to the form because the double
    // click goes to the form's window.
    QPoint cell = grid->visualItemRect(grid->item(3, 2)).center();
    QTest::mouseDClick(window.form->windowHandle(), Qt::LeftButton, {},
                       grid->viewport()->mapTo(window.form.get(), cell));
    QCOMPARE(opened, 1);
    // The table gets the focus again before each key, as after a click.
    FocusOn(window, grid);
    WhenModal(viewAndCancel);
    QTest::keyClick(window.form->windowHandle(), Qt::Key_Return);
    QCOMPARE(opened, 2);

    FocusOn(window, grid);
    // Delete asks first; answered No, both columns stay and the counter stays at 3 (start 1 plus
    // two columns); answered Yes, one column goes and it drops to 2.
    window.prompts.answers = {Answer::No};
    QTest::keyClick(window.form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(window.prompts.questions, std::vector<std::string>{"Delete Frying oil 2?"});
    QCOMPARE(window.form->document().table(TableId::dust1).c_avail, 3);
    window.prompts.answers = {Answer::Yes};
    QTest::keyClick(window.form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(window.form->document().table(TableId::dust1).c_avail, 2);
  }

  void compileFaultShowsItsPageFirstThenSelectsTheCell() {
    WindowFixture window;
    // The window is built here with PageNotingPrompts instead of through start(), while the
    // fixture still supplies its laid-out folders.
    PageNotingPrompts prompts;
    TMainForm form(prompts);
    form.show();
    QVERIFY(form.startUp(window.foldersFound, window.folders));
    prompts.pages = form.findChild<QTabWidget*>("PageControl1");
    // Fills the inputs the compile run reads, with the second option of RadioGroup_NN selected and
    // row 1 of the ventilation table holding 5, 5 and 2.
    form.findChild<QLineEdit*>("Edit_V0")->setText("30");
    form.findChild<QLineEdit*>("Edit_N0")->setText("0.5");
    form.session().edit().outputTypes = {"0) Concentration in room air (gas phase), ug/m³"};
    form.findChild<QWidget*>("RadioGroup_NN")
        ->findChildren<QRadioButton*>()
        .at(1)
        ->setChecked(true);
    auto* grid = form.findChild<QTableWidget*>("Grid_NN");
    grid->item(1, 0)->setText("5");
    grid->item(1, 1)->setText("5");
    grid->item(1, 2)->setText("2");
    // Page 5 is on show when compiling starts, so a recorded 0 shows that the window switched to
    // page 0 before the error message.
    prompts.pages->setCurrentIndex(5);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<QAction*>("SB_Comp")->trigger();
    QCOMPARE(prompts.pageAtError, std::vector<int>{0});
    // After the message the faulty cell, row 1 column 1, is current and the table holds the focus.
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(form.focusWidget(), grid);
    QTest::keyClick(form.windowHandle(), Qt::Key_9);  // typing replaces the faulty text
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    // Return ends the edit, so the cell now holds the typed 9 alone.
    QCOMPARE(grid->item(1, 1)->text(), QString("9"));
  }

  void aDisabledGroupButtonSaysWhy() {
    WindowFixture window;
    QVERIFY(window.start());
    auto* group = window.find<QPushButton>("BT_2Snk");
    // With no diffusional sinks the button stays off, and its tool tip adds the reason on a second
    // line.
    QVERIFY(!group->isEnabled());
    QCOMPARE(group->toolTip(), QString("Combine two single-layer sinks into a double-layer sink\n"
                                       "(Add at least two diffusional sinks first)"));
    ModelDocument model;
    ComponentTable& sinks = model.table(TableId::SK1);
    for (const char* name : {"Gypsum", "Wood"}) {
      sinks.ensureColumnAtCounter();
      // Two single sinks, each headed S, are written and opened, which enables grouping and drops
      // the reason line.
      WriteListIntoColumn(sinks.grid, sinks.c_avail,
                          {"S", name, "20", "0.01", "1e3", "1e-9", "3", "Top", "n.a."});
      ++sinks.c_avail;
    }
    QVERIFY(WriteModel(window.folder / "sinks.svoc", model).ok());
    OpenModel(window, window.folder / "sinks.svoc");
    QVERIFY(group->isEnabled());
    QCOMPARE(group->toolTip(), QString("Combine two single-layer sinks into a double-layer sink"));
  }

  void recentFilesDialogPreselectsNothing() {
    ScriptedPrompts prompts;
    TOpenFForm form({"/models/a/first.svoc", "/models/b/second.svoc"}, prompts);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* list = form.findChild<QListWidget*>("ListBox1");
    // Even with the list focused, no row is selected and the name field stays empty.
    list->setFocus();
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString());
    form.close();  // the close box before any click opens nothing
    QVERIFY(form.chosen().empty());
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::TableMendsTest)
#include "table_mends_test.moc"
