// The table commands of the main window and the two editors they open.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "document/model_file.h"
#include "document/table_operations.h"
#include "gui/offscreen_test_main.h"
#include "gui/window_fixture.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

// Presses the dialog's push button with this object name by a left mouse click, so the button's
// own click handling runs.
void Click(QWidget* dialog, const char* name) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
}

// Fills the diffusional editor with a valid layer and presses OK.
void FillLayer(QWidget* dialog, const QString& name) {
  // Edit1 takes the layer name, so the first entry is never read; Edit2 to Edit6 take the other
  // five values.
  const char* values[] = {"", "20", "0.002", "1e9", "1e-10", "3.6"};
  for (int field = 0; field < 6; ++field)
    dialog->findChild<QLineEdit*>(QString("Edit%1").arg(field + 1))
        ->setText(field == 0 ? name : values[field]);
  Click(dialog, "Button_OK");
}

void AddLayer(WindowFixture& window, const char* button, const QString& name) {
  // The hook must be armed before the click: the click opens a modal dialog and does not return
  // until it closes, and the zero-delay timer that WhenModal sets fires inside that dialog's own
  // event loop.
  WhenModal([name](QWidget* dialog) { FillLayer(dialog, name); });
  QTest::mouseClick(window.find<QPushButton>(button), Qt::LeftButton);
}

QString Cell(QTableWidget* grid, int row, int column) {
  // A cell that never got an item reads as an empty string, so checks on blank cells never touch a
  // null item.
  return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

}  // namespace

class TableCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void twoDiffusionalSourcesEnableGroup() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto* group = window.find<QPushButton>("BT_2Src");
    AddLayer(window, "BT_AddKD", "Floor");
    // With a single diffusional source the group command stays off; the second one turns it on,
    // while the sink group button stays off because no sink was added.
    QVERIFY(!group->isEnabled());
    AddLayer(window, "BT_AddKD", "Wall");
    QVERIFY(group->isEnabled());
    QVERIFY(!window.find<QPushButton>("BT_2Snk")->isEnabled());
    auto* grid = window.find<QTableWidget>("Grid_KD");
    // Column 2 holds the second layer: row 0 is its header S, row 1 its name, and row 9 reads 0.
    QCOMPARE(Cell(grid, 0, 2), QString("S"));
    QCOMPARE(Cell(grid, 1, 2), QString("Wall"));
    QCOMPARE(Cell(grid, 9, 2), QString("0"));
    // The counter starts at 1 in a fresh window, as the cancel and close tests below show, so two
    // added layers bring it to 3.
    QCOMPARE(window.form->document().table(TableId::KD).c_avail, 3);
    QVERIFY(window.prompts.errors.empty());
  }

  void editorRefusesAndKeepsTheDialogOpenUntilValid() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    // Both OK presses are refused; each refusal shows one error through the scripted prompts and
    // leaves the dialog open.
    WhenModal([&window](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Add New Diffusional Sink"));
      Click(dialog, "Button_OK");  // every field as created
      QVERIFY(dialog->isVisible());
      // After the missing-name refusal the focus goes back to the name field.
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit1"));
      // With row 4 of the initial concentrations set to -1, the second OK passes the name check
      // and fails on that grid instead, whose current row then moves to 4.
      dialog->findChild<QTableWidget*>("Grid_C0")->item(4, 1)->setText("-1");
      const char* values[] = {"Gypsum", "20", "0.01", "1e3", "1e-9", "3"};
      for (int field = 0; field < 6; ++field)
        dialog->findChild<QLineEdit*>(QString("Edit%1").arg(field + 1))->setText(values[field]);
      Click(dialog, "Button_OK");
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->findChild<QTableWidget*>("Grid_C0")->currentRow(), 4);
      dialog->close();  // the close box: nothing is written
    });
    QTest::mouseClick(window.find<QPushButton>("BT_AddSnk"), Qt::LeftButton);
    QCOMPARE(window.prompts.errors,
             (std::vector<std::string>{"Missing sink name.",
                                       "Initial concentrations: Invalid input value (-1)"}));
    // The close box writes nothing, so the sink counter keeps its start value of 1.
    QCOMPARE(window.form->document().table(TableId::SK1).c_avail, 1);
  }

  void columnPasteFillsTheSlicesOfTheEditor() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    WhenModal([](QWidget* dialog) {
      auto* grid = dialog->findChild<QTableWidget*>("Grid_C0");
      // Row 5 lies past the three pasted lines, so it must survive the first paste.
      grid->item(5, 1)->setText("keep");
      // Each line fills the next row of column 1 from row 1 on; the first line's cell reads 1 even
      // though the line also carries a tab and 9.
      QGuiApplication::clipboard()->setText("1\t9\r\n2\r\n3\r\n");
      Click(dialog, "BT_paste");
      QCOMPARE(Cell(grid, 1, 1), QString("1"));
      QCOMPARE(Cell(grid, 3, 1), QString("3"));
      QCOMPARE(Cell(grid, 5, 1), QString("keep"));

      QString twelve;
      for (int n = 1; n <= 12; ++n)
        twelve += QString::number(n * 10) + "\r\n";
      QGuiApplication::clipboard()->setText(twelve);
      Click(dialog, "BT_paste");
      QCOMPARE(Cell(grid, 10, 1), QString("100"));
      QCOMPARE(grid->rowCount(), 11);
      QCOMPARE(Cell(grid, 10, 0), QString("Slice 9"));

      Click(dialog, "BT_clear");
      QCOMPARE(Cell(grid, 1, 1), QString(""));
      grid->item(1, 1)->setText("5");
      // Uniform spreads the value of row 1, so the last row, 10, reads 5 as well.
      Click(dialog, "BT_Uniform");
      QCOMPARE(Cell(grid, 10, 1), QString("5"));
      Click(dialog, "Button_Cancel");
    });
    QTest::mouseClick(window.find<QPushButton>("BT_AddKD"), Qt::LeftButton);
    // Cancel writes nothing, so the source counter is still 1.
    QCOMPARE(window.form->document().table(TableId::KD).c_avail, 1);
  }

  void groupingAndDeletingTheTopLayerMakesThePartnerSingle() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    AddLayer(window, "BT_AddKD", "Paint");
    AddLayer(window, "BT_AddKD", "Plaster");
    AddLayer(window, "BT_AddKD", "Floor");

    WhenModal([](QWidget* dialog) {
      // The top list holds the "-- select --" entry plus the three layers.
      QCOMPARE(dialog->findChild<QComboBox*>("CB_top")->count(), 4);
      Click(dialog, "BitBtn3");  // both lists on "-- select --"
      QVERIFY(dialog->isVisible());
      // Index 1 is Paint, the first added layer; index 2, chosen below for the bottom, is Plaster.
      dialog->findChild<QComboBox*>("CB_top")->setCurrentIndex(1);
      Click(dialog, "BitBtn3");  // the bottom list still on "-- select --"
      QVERIFY(dialog->isVisible());
      dialog->findChild<QComboBox*>("CB_bottom")->setCurrentIndex(2);
      dialog->findChild<QRadioButton*>("RadioGroup1_Yes")->setChecked(true);
      dialog->findChild<QLineEdit*>("Edit1")->setText("100");
      Click(dialog, "BitBtn3");
    });
    QTest::mouseClick(window.find<QPushButton>("BT_2Src"), Qt::LeftButton);
    // Each of the two refused presses records the same message, so it appears twice in order.
    QCOMPARE(window.prompts.errors,
             (std::vector<std::string>{"Top and bottom layers cannot be the same",
                                       "Top and bottom layers cannot be the same"}));
    auto* grid = window.find<QTableWidget>("Grid_KD");
    // Paint in column 1 now carries the top ID and the 100 typed into Edit1 in its row 8; Plaster
    // in column 2 carries the bottom ID.
    QCOMPARE(Cell(grid, 0, 1), QString("D1/top/E"));
    QCOMPARE(Cell(grid, 8, 1), QString("100"));
    QCOMPARE(Cell(grid, 0, 2), QString("D1/btm"));

    // Editing a grouped layer keeps its internal ID.
    grid->setCurrentCell(1, 2);
    // Column 2 is current, so BT_EditKD opens Plaster's editor; its label shows the grouped ID,
    // and saving a new Edit2 value writes row 2 without touching the header.
    WhenModal([](QWidget* dialog) {
      QCOMPARE(dialog->findChild<QLabel*>("Label9")->text(), QString("(Internal ID = D1/btm)"));
      QCOMPARE(dialog->findChild<QLineEdit*>("Edit1")->text(), QString("Plaster"));
      dialog->findChild<QLineEdit*>("Edit2")->setText("20.0");
      Click(dialog, "Button_OK");
    });
    QTest::mouseClick(window.find<QPushButton>("BT_EditKD"), Qt::LeftButton);
    QCOMPARE(Cell(grid, 0, 2), QString("D1/btm"));
    QCOMPARE(Cell(grid, 2, 2), QString("20.0"));

    // Selects Paint, the top layer, and scripts Yes for the delete question.
    grid->setCurrentCell(1, 1);
    window.prompts.answers = {Answer::Yes};
    QTest::mouseClick(window.find<QPushButton>("BT_DelKD"), Qt::LeftButton);
    QCOMPARE(window.prompts.questions.back(), std::string("Delete Paint?"));
    // Deleting the top layer shifts Plaster to column 1 and Floor to column 2, and both are now
    // headed S as single layers.
    QCOMPARE(Cell(grid, 1, 1), QString("Plaster"));
    QCOMPARE(Cell(grid, 0, 1), QString("S"));
    QCOMPARE(Cell(grid, 0, 2), QString("S"));
    QCOMPARE(Cell(grid, 0, 3), QString("3"));  // the free column is numbered again
    // Two diffusional layers remain, so grouping stays available.
    QVERIFY(window.find<QPushButton>("BT_2Src")->isEnabled());
  }

  void replicateTwiceAndDeleteInTheMiddle() {
    WindowFixture window;
    ModelDocument model;
    ComponentTable& dust = model.table(TableId::dust1);
    for (const char* name : {"Dust A", "dust b", "Dust C"}) {
      // Each pass writes at index c_avail and then advances it, so with the counter starting at 1
      // the names fill columns 1 to 3 and each header holds its own column number.
      dust.ensureColumnAtCounter();
      WriteListIntoColumn(
          dust.grid, dust.c_avail,
          {std::to_string(dust.c_avail), name, "10", "1e9", "1e-12", "3", "0", "1.2", "1e8"});
      ++dust.c_avail;
    }
    // The model goes to a file and is opened through SB_Open, whose file chooser takes the
    // scripted path.
    QVERIFY(WriteModel(window.folder / "dust.svoc", model).ok());
    QVERIFY(window.start());
    window.prompts.files = {window.folder / "dust.svoc"};
    window.find<QAction>("SB_Open")->trigger();
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(3);
    auto* grid = window.find<QTableWidget>("Grid_dust1");
    grid->setCurrentCell(1, 1);
    auto* replicate = window.find<QPushButton>("BT_rep_D");
    // Two presses with Dust A selected append Dust Ax at column 4 and Dust Axx at column 5, and
    // the copy at column 5 keeps Dust A's header 1.
    QTest::mouseClick(replicate, Qt::LeftButton);
    QTest::mouseClick(replicate, Qt::LeftButton);
    QCOMPARE(Cell(grid, 1, 4), QString("Dust Ax"));
    QCOMPARE(Cell(grid, 1, 5), QString("Dust Axx"));
    QCOMPARE(Cell(grid, 0, 5), QString("1"));  // the copied header until the next Delete

    grid->setCurrentCell(1, 2);
    window.prompts.answers = {Answer::Yes};
    // Deleting dust b in column 2 shifts every later column left by one and renumbers the headers
    // 1 to 4.
    QTest::mouseClick(window.find<QPushButton>("BT_DelDust"), Qt::LeftButton);
    QCOMPARE(window.prompts.questions.back(), std::string("Delete dust b?"));
    const char* names[] = {"Dust A", "Dust C", "Dust Ax", "Dust Axx"};
    for (int column = 1; column <= 4; ++column) {
      QCOMPARE(Cell(grid, 1, column), QString(names[column - 1]));
      QCOMPARE(Cell(grid, 0, column), QString::number(column));
    }
    QCOMPARE(Cell(grid, 2, 2), QString("10"));  // the whole column moved
    // Counter trace: 1 plus 3 written is 4, plus 2 copies is 6, minus 1 delete is 5.
    QCOMPARE(window.form->document().table(TableId::dust1).c_avail, 5);
    QVERIFY(window.find<QPushButton>("BT_AddDust")->isEnabled());
  }

  void copyOfASelectionAndCopyAll() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(6);
    window.find<QPushButton>("BitBtn9")->click();
    // With no output yet, copy-all shows a single message and copies nothing.
    QCOMPARE(window.prompts.messages, std::vector<std::string>{"No data to copy."});

    // Four columns by five rows, each cell reading column:row, so the copied text shows where each
    // cell came from.
    StringGrid output(4, 5);
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 5; ++row)
        output.setCell(column, row, std::to_string(column) + ":" + std::to_string(row));
    window.form->session().output().concentration = output;
    // Shows the assigned output in the tables, which the selection and the copies below read.
    window.form->showOutputTables();
    auto* grid = window.find<QTableWidget>("Grid_O");
    // The range runs from row 2 to 3 and from column 1 to 3, so BitBtn7 copies two lines of three
    // tab-separated cells, each line ended by CR LF.
    grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 3), true);
    window.find<QPushButton>("BitBtn7")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("1:2\t2:2\t3:2\r\n1:3\t2:3\t3:3\r\n"));
    window.find<QPushButton>("BitBtn9")->click();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("0:0\t1:0\t2:0\t3:0\r\n"));
    // The second copy-all found data, so it added no message.
    QCOMPARE(window.prompts.messages.size(), std::size_t{1});
  }

  void clearOfTheVentilationTableAsksFirst() {
    WindowFixture window;
    QVERIFY(window.start());
    auto* grid = window.find<QTableWidget>("Grid_NN");
    // An edit in the table reaches the document at once; the document grid takes the column before
    // the row.
    grid->item(1, 0)->setText("0");
    QCOMPARE(window.form->document().Grid_NN.cell(0, 1), std::string("0"));
    window.prompts.answers = {Answer::Yes};
    // With Yes scripted for the question, BitBtn17 empties the data rows while heading row 0
    // stays.
    window.find<QPushButton>("BitBtn17")->click();
    QCOMPARE(Cell(grid, 1, 0), QString(""));
    QCOMPARE(Cell(grid, 0, 0), QString("Start time (h)"));
    QCOMPARE(window.form->document().Grid_NN.cell(0, 1), std::string(""));
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::TableCommandsTest)
#include "table_commands_test.moc"
