// The editors of the empirical sources, surface sinks, dust and airborne
// particles, opened from the main window: Add, then Edit, and the texts that
// reach the table.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "document/model_file.h"
#include "gui/offscreen_test_main.h"
#include "gui/window_fixture.h"

namespace corvane {
namespace {

void Type(QWidget* dialog, const char* field, const char* text) {
  auto* edit = dialog->findChild<QLineEdit*>(field);
  QVERIFY2(edit, field);
  edit->setText(text);
}

// Picks a list entry as the user does.
void Pick(QWidget* dialog, const char* list, int entry) {
  auto* box = dialog->findChild<QComboBox*>(list);
  QVERIFY2(box, list);
  box->setCurrentIndex(entry);
  emit box->activated(entry);
}

void Click(QWidget* dialog, const char* name) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
}

bool Shown(QWidget* dialog, const char* field) {
  return dialog->findChild<QWidget*>(field)->isVisible();
}

QString Text(QWidget* dialog, const char* field) {
  return dialog->findChild<QLineEdit*>(field)->text();
}

// Rows 1 .. last of a column of the table.
QStringList Column(QTableWidget* grid, int column) {
  QStringList texts;
  for (int row = 1; row < grid->rowCount(); ++row)
    texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
  return texts;
}

void ShowTable(WindowFixture& window, int page, const char* subPages, int subPage) {
  window.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
  window.find<QTabWidget>(subPages)->setCurrentIndex(subPage);
}

void Press(WindowFixture& window, const char* button, std::function<void(QWidget*)> act) {
  WhenModal(std::move(act));
  QVERIFY(window.find<QPushButton>(button)->isEnabled());
  QTest::mouseClick(window.find<QPushButton>(button), Qt::LeftButton);
}

// Types the texts into Edit1, Edit2, ... and presses OK.
void FillAndAccept(QWidget* dialog, const QStringList& texts, const char* ok) {
  for (int field = 0; field < texts.size(); ++field)
    Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), qPrintable(texts[field]));
  Click(dialog, ok);
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

class ComponentEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  void empiricalSource() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 1, "PageControl_S", 1);
    Press(window, "BT_AddKD", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Empirical Source Models"));
      QVERIFY(!Shown(dialog, "Edit_name"));
      Click(dialog, "BitBtn1");
      Pick(dialog, "CB_model", 1);
      QCOMPARE(Text(dialog, "Edit_name"), QString("Ambient air"));
      QVERIFY(dialog->findChild<QLineEdit*>("Edit_name")->isReadOnly());
      QVERIFY(!dialog->findChild<QTextBrowser*>("RichEdit1")->toPlainText().isEmpty());
      Pick(dialog, "CB_model", 4);
      QCOMPARE(dialog->findChild<QLabel*>("Label_p2")->text(),
               QString("1st-order rate const.(1/h)"));
      QVERIFY(!Shown(dialog, "Label_na"));
      QVERIFY(!Shown(dialog, "Edit_p3"));
      Type(dialog, "Edit_name", "Paint");
      Type(dialog, "Edit_p1", "100");
      Click(dialog, "BitBtn1");
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit_p2"));
      Type(dialog, "Edit_p2", "0.1");
      Click(dialog, "BitBtn1");
    });
    QCOMPARE(window.prompts.errors,
             (std::vector<std::string>{"Model not selected", "Missing input value"}));
    auto* grid = window.find<QTableWidget>("Grid_Src0");
    QCOMPARE(Column(grid, 1), (QStringList{"Paint", "4", "100", "0.1", "n.a."}));

    grid->setCurrentCell(2, 1);
    Press(window, "BT_EditKD", [](QWidget* dialog) {
      QCOMPARE(dialog->findChild<QComboBox*>("CB_model")->currentText(),
               QString("First-order decay"));
      QCOMPARE(Text(dialog, "Edit_name"), QString("Paint"));
      QCOMPARE(Text(dialog, "Edit_p2"), QString("0.1"));
      Pick(dialog, "CB_model", 2);  // discards what was typed
      QVERIFY(Shown(dialog, "Label_na"));
      Type(dialog, "Edit_name", "Candle");
      Type(dialog, "Edit_p1", "20");
      Click(dialog, "BitBtn1");
    });
    QCOMPARE(Column(grid, 1), (QStringList{"Candle", "2", "20", "n.a.", "n.a."}));
    QCOMPARE(window.form->document().table(TableId::Src0).c_avail, 2);
  }

  void surfaceSink() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 2, "PageControl_N", 1);
    Press(window, "BT_AddSnk", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Models for Surface Sorption"));
      QVERIFY(!Shown(dialog, "Edit6"));
      QVERIFY(!dialog->findChild<QTextBrowser*>("RichEdit1")->toPlainText().isEmpty());
      const char* values[][2] = {
          {"Edit1", "Glass"}, {"Edit2", "10"}, {"Edit3", "0.5"}, {"Edit4", "0"}, {"Edit5", "0"}};
      for (auto [field, text] : values)
        Type(dialog, field, text);
      Click(dialog, "BT_OK");
    });
    auto* grid = window.find<QTableWidget>("Grid_SK2");
    QCOMPARE(Column(grid, 1),
             (QStringList{"Glass", "Langmuir", "10", "0.5", "0", "0", "n.a.", "n.a."}));

    grid->setCurrentCell(1, 1);
    Press(window, "BT_EditSnk", [](QWidget* dialog) {
      Pick(dialog, "ComboBox1", 1);
      QCOMPARE(dialog->findChild<QLabel*>("Label_Edit3")->text(), QString("fa"));
      QVERIFY(Shown(dialog, "Edit6"));
      QCOMPARE(Text(dialog, "Edit6"), QString(""));
      Click(dialog, "BT_OK");
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit6"));
      Type(dialog, "Edit6", "2");
      Type(dialog, "Edit7", "0.8");
      Click(dialog, "BT_OK");
    });
    QCOMPARE(window.prompts.errors, std::vector<std::string>{"Missing input value"});
    QCOMPARE(Column(grid, 1),
             (QStringList{"Glass", "Freundlich", "10", "0.5", "0", "0", "2", "0.8"}));
  }

  void settledDust() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 3, "PageControl_D", 0);
    Press(window, "BT_AddDust", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Parameters for settled dust"));
      const char* values[] = {"House dust", "10", "1e9", "1", "3", "0", "1.2", "0"};
      for (int field = 0; field < 8; ++field)
        Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), values[field]);
      Click(dialog, "BT_OK");
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit4"));
      Type(dialog, "Edit4", "1e-12");
      Click(dialog, "BT_OK");
    });
    QCOMPARE(window.prompts.errors,
             std::vector<std::string>{"The diffusion coefficient is too large (1.000E+00)"});
    auto* grid = window.find<QTableWidget>("Grid_dust1");
    QCOMPARE(Column(grid, 1),
             (QStringList{"House dust", "10", "1e9", "1e-12", "3", "0", "1.2", "0"}));

    ShowTable(window, 3, "PageControl_D", 1);
    Press(window, "BT_AddDust", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Settled Dust (Type II: Surface Sorption)"));
      const char* values[] = {"Fibres", "10", "0.5", "0", "0", "1.2", "1e6"};
      for (int field = 0; field < 7; ++field)
        Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), values[field]);
      QVERIFY(!Shown(dialog, "Edit8"));
      Click(dialog, "BT_OK");
      Pick(dialog, "ComboBox1", 1);
      Click(dialog, "BT_OK");
    });
    QCOMPARE(window.prompts.errors.back(), std::string("You did not select model type"));
    grid = window.find<QTableWidget>("Grid_dust2");
    QCOMPARE(Column(grid, 1), (QStringList{"Fibres", "Langmuir", "10", "0.5", "0", "0", "1.2",
                                           "1e6", "n.a.", "n.a."}));

    grid->setCurrentCell(1, 1);
    Press(window, "BT_EditDust", [](QWidget* dialog) {
      Pick(dialog, "ComboBox1", 2);
      QCOMPARE(Text(dialog, "Edit8"), QString("n.a."));  // alpha, filled while hidden
      QCOMPARE(dialog->findChild<QLabel*>("Label_Edit4")->text(),
               QString("Desorption rate constant, fd"));
      Type(dialog, "Edit8", "1.5");
      Type(dialog, "Edit9", "0");
      Click(dialog, "BT_OK");
    });
    QCOMPARE(Column(grid, 1), (QStringList{"Fibres", "Freundlich", "10", "0.5", "0", "0", "1.2",
                                           "1e6", "1.5", "0"}));
  }

  void airborneParticlesTypeI() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 4, "PageControl_A", 0);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Airborne Particulate Matter (Type I)"));
      QVERIFY(Shown(dialog, "Edit10"));  // until a mode is picked
      const char* values[] = {"Soot", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2", "x"};
      for (int field = 0; field < 10; ++field)
        Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), values[field]);
      Click(dialog, "BitBtn3");
      Pick(dialog, "ComboBox1", 1);
      QVERIFY(!Shown(dialog, "Edit10"));
      QCOMPARE(dialog->findChild<QLabel*>("Label11")->text(), QString("(Constant)"));
      Click(dialog, "BitBtn3");
    });
    QCOMPARE(window.prompts.errors, std::vector<std::string>{"Missing particle release mode"});
    auto* grid = window.find<QTableWidget>("Grid_APM1");
    QCOMPARE(Column(grid, 1), (QStringList{"Soot", "Constant", "0.1", "1e9", "0", "1e10", "1e-12",
                                           "1.2", "3", "0.2", "n.a."}));

    grid->setCurrentCell(1, 1);
    Press(window, "BitBtn5", [](QWidget* dialog) {
      QCOMPARE(dialog->findChild<QLabel*>("Label11")->text(), QString(""));
      Pick(dialog, "ComboBox1", 2);
      QCOMPARE(dialog->findChild<QLabel*>("Label11")->text(), QString("(Initial)"));
      QCOMPARE(Text(dialog, "Edit10"), QString("n.a."));
      Type(dialog, "Edit10", "0");
      Click(dialog, "BitBtn3");
    });
    QCOMPARE(Column(grid, 1).mid(1),
             (QStringList{"Pulse", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2", "0"}));
  }

  // The demonstration stores release modes and sorption models by their
  // letters ("C", "P", "L"): the editors open with them picked and their
  // fields shown, and OK without a change leaves the model file as it was.
  void lettersOfADemonstrationOpenPickedAndStayAsTheyWere() {
    WindowFixture window;
    QVERIFY(window.start());
    window.form->openModelFile(window.folder / "Corvane Work Folder" / "Demos" /
                               "Settled dust and airborne particles.svoc");
    const std::string before = ModelFileBytes(window.form->document());
    struct Table {
      int subPage;
      const char* grid;
    };
    for (Table table : {Table{0, "Grid_APM1"}, Table{1, "Grid_APM2"}}) {
      ShowTable(window, 4, "PageControl_A", table.subPage);
      auto* grid = window.find<QTableWidget>(table.grid);
      for (int column = 1; grid->item(1, column) && !grid->item(1, column)->text().isEmpty();
           ++column) {
        grid->setCurrentCell(1, column);
        Press(window, "BitBtn5", [](QWidget* dialog) {
          for (auto* list : dialog->findChildren<QComboBox*>())
            QVERIFY2(list->currentIndex() > 0 || !list->itemText(0).startsWith("--"),
                     qPrintable(list->objectName()));
          Click(dialog, "BitBtn3");
        });
      }
    }
    QVERIFY(window.prompts.errors.empty());
    QCOMPARE(ModelFileBytes(window.form->document()), before);
  }

  void airborneParticlesTypesIIAndIII() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 4, "PageControl_A", 1);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(),
               QString("Airborne Particulate Matter (Type II: Langmuir SorptionI)"));
      QCOMPARE(dialog->findChild<QLabel*>("Label_Edit5")->text(),
               QString("Adsorption rate constant  (m/h)"));
      QVERIFY(!Shown(dialog, "Edit9"));
      QVERIFY(!Shown(dialog, "Edit10"));
      Pick(dialog, "CB_model", 2);
      Pick(dialog, "CB_release", 2);
      QVERIFY(Shown(dialog, "Edit9"));
      QVERIFY(Shown(dialog, "Edit11"));
      const char* values[] = {"Salt", "0.5", "1e9", "0", "0.5", "0.1", "2", "0.2", "5", "1", "0.5"};
      for (int field = 0; field < 11; ++field)
        Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), values[field]);
      Click(dialog, "BitBtn3");
    });
    auto* grid = window.find<QTableWidget>("Grid_APM2");
    const QStringList salt{"Salt", "Freundlich", "Pulse", "0.5", "1e9", "0",  "0.5",
                           "0.1",  "2",          "0.2",   "5",   "1",   "0.5"};
    QCOMPARE(Column(grid, 1), salt);
    grid->setCurrentCell(1, 1);
    Press(window, "BitBtn5", [](QWidget* dialog) {
      QCOMPARE(Text(dialog, "Edit11"), QString("0.5"));
      Pick(dialog, "CB_model", 1);  // Langmuir: alpha and beta become "n.a."
      Click(dialog, "BitBtn3");
    });
    QStringList langmuir = salt;
    langmuir[1] = "Langmuir";
    langmuir[11] = langmuir[12] = "n.a.";
    QCOMPARE(Column(grid, 1), langmuir);

    ShowTable(window, 4, "PageControl_A", 2);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Airborne Particulate Matter (Type III)"));
      QVERIFY(!Shown(dialog, "Edit12"));
      Pick(dialog, "ComboBox1", 2);
      const char* values[] = {"Oil drop", "1",   "0", "1e8", "0",   "1e10",
                              "1e-9",     "0.9", "2", "3",   "0.2", "12"};
      for (int field = 0; field < 12; ++field)
        Type(dialog, qPrintable(QString("Edit%1").arg(field + 1)), values[field]);
      Click(dialog, "BitBtn3");
    });
    grid = window.find<QTableWidget>("Grid_APM3");
    grid->setCurrentCell(1, 1);
    Press(window, "BitBtn5", [](QWidget* dialog) {
      QVERIFY(Shown(dialog, "Edit12"));
      QCOMPARE(Text(dialog, "Edit12"), QString("12"));
      Type(dialog, "Edit1", "Oil mist");
      Click(dialog, "BitBtn3");
    });
    QCOMPARE(Column(grid, 1), (QStringList{"Oil mist", "Pulse", "1", "0", "1e8", "0", "1e10",
                                           "1e-9", "0.9", "2", "3", "0.2", "12"}));
    QVERIFY(window.prompts.errors.empty());
  }

  // One component of every kind, each entered in its editor, saves, reopens
  // unchanged and compiles.
  void aModelWithEveryKindOfComponent() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QLineEdit>("Edit_V0")->setText("30");
    window.find<QLineEdit>("Edit_N0")->setText("0.5");
    const QStringList layer{"", "20", "0.002", "1e9", "1e-10", "3.6"};
    ShowTable(window, 1, "PageControl_S", 0);
    Press(window, "BT_AddKD", [&](QWidget* dialog) {
      FillAndAccept(dialog, QStringList{"Vinyl"} + layer.mid(1), "Button_OK");
    });
    ShowTable(window, 1, "PageControl_S", 1);
    Press(window, "BT_AddKD", [](QWidget* dialog) {
      Pick(dialog, "CB_model", 2);
      Type(dialog, "Edit_name", "Candle");
      Type(dialog, "Edit_p1", "50");
      Click(dialog, "BitBtn1");
    });
    ShowTable(window, 2, "PageControl_N", 0);
    Press(window, "BT_AddSnk", [&](QWidget* dialog) {
      FillAndAccept(dialog, QStringList{"Gypsum"} + layer.mid(1), "Button_OK");
    });
    ShowTable(window, 2, "PageControl_N", 1);
    Press(window, "BT_AddSnk", [](QWidget* dialog) {
      FillAndAccept(dialog, {"Glass", "10", "0.5", "0.1", "0"}, "BT_OK");
    });
    ShowTable(window, 3, "PageControl_D", 0);
    Press(window, "BT_AddDust", [](QWidget* dialog) {
      FillAndAccept(dialog, {"House dust", "10", "1e9", "1e-12", "3", "0", "1.2", "1e6"}, "BT_OK");
    });
    ShowTable(window, 3, "PageControl_D", 1);
    Press(window, "BT_AddDust", [](QWidget* dialog) {
      Pick(dialog, "ComboBox1", 2);
      FillAndAccept(dialog, {"Fibres", "10", "0.5", "0.1", "0", "1.2", "1e6", "1", "0.5"}, "BT_OK");
    });
    ShowTable(window, 4, "PageControl_A", 0);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      Pick(dialog, "ComboBox1", 1);
      FillAndAccept(dialog, {"Soot", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2"},
                    "BitBtn3");
    });
    ShowTable(window, 4, "PageControl_A", 1);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      Pick(dialog, "CB_model", 1);
      Pick(dialog, "CB_release", 2);
      FillAndAccept(dialog, {"Salt", "0.5", "1e9", "0", "0.5", "0.1", "2", "0.2", "1"}, "BitBtn3");
    });
    ShowTable(window, 4, "PageControl_A", 2);
    Press(window, "BitBtn4", [](QWidget* dialog) {
      Pick(dialog, "ComboBox1", 1);
      FillAndAccept(dialog,
                    {"Oil drop", "1", "0.5", "1e8", "0", "1e10", "1e-9", "0.9", "2", "3", "0.2"},
                    "BitBtn3");
    });
    QVERIFY(window.prompts.errors.empty());
    for (const ComponentTable& table : window.form->document().tables)
      QCOMPARE(table.c_avail, 2);
    window.form->session().edit().outputTypes = {"0) Concentration in room air (gas phase), ug/m³"};

    const std::filesystem::path first = window.folder / "every kind.svoc";
    window.prompts.files = {first};
    window.find<QAction>("MI_SaveAs")->trigger();
    window.prompts.answers = {Answer::No};  // "Save current model?"
    window.prompts.files = {first};
    window.find<QAction>("SB_Open")->trigger();
    const std::filesystem::path second = window.folder / "again.svoc";
    window.prompts.files = {second};
    window.find<QAction>("MI_SaveAs")->trigger();
    QVERIFY(!Bytes(first).empty());
    QCOMPARE(Bytes(second), Bytes(first));
    QVERIFY(window.prompts.allUsed());
    window.find<QAction>("SB_Comp")->trigger();
    QCOMPARE(window.prompts.errors, std::vector<std::string>{});
    QCOMPARE(window.prompts.informations.back(), std::string("Compilation successful."));
  }

  void cancelAndCloseBoxLeaveTheTable() {
    WindowFixture window;
    QVERIFY(window.start());
    ShowTable(window, 3, "PageControl_D", 0);
    Press(window, "BT_AddDust", [](QWidget* dialog) { Click(dialog, "BT_cancel"); });
    Press(window, "BT_AddDust", [](QWidget* dialog) { dialog->close(); });
    QCOMPARE(window.form->document().table(TableId::dust1).c_avail, 1);
    QCOMPARE(window.find<QTableWidget>("Grid_dust1")->item(1, 1)->text(), QString(""));
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::ComponentEditorsTest)
#include "component_editors_test.moc"
