// The calculators of the Tools menu on the offscreen platform: each opened from
// its menu entry, filled in, calculated, read back; the episodic calculator's
// Copy All and "Add to model...". With CORVANE_SCREENSHOTS set to a folder,
// every dialog is also saved there as a picture, as the test left it.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "calculators/unit_converters.h"
#include "gui/offscreen_test_main.h"
#include "gui/pulse_form.h"
#include "gui/unit_converter_form.h"
#include "gui/window_fixture.h"
#include "shell/display_mode.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

QString Text(QWidget* dialog, const char* name) {
  if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
  return dialog->findChild<QLabel*>(name)->text();
}

void Type(QWidget* dialog, const char* name, const QString& text) {
  dialog->findChild<QLineEdit*>(name)->setText(text);
}

void Click(QWidget* dialog, const char* name) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
}

void Screenshot(QWidget* dialog, const QString& name) {
  QByteArray folder = qgetenv("CORVANE_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QCoreApplication::processEvents();
  QVERIFY(dialog->grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
}

// One direction of a converter with a worked value and its way back.
struct ConverterCase {
  const char* density;
  const char* diameter;  // ignored where there is none
  int option;
  const char* input;
  const char* result;
};

// Opens the converter from its menu entry, checks its captions, converts the
// case there and back, and checks the clearing rules and one input error.
void RunConverter(Converter id, const ConverterCase& there, const ConverterCase& back) {
  const ConverterKind& kind = ConverterKindOf(id);
  WindowFixture window;
  QVERIFY(window.start());
  auto* entry = window.find<QAction>(kind.menuName);
  QVERIFY(entry->isEnabled());
  QCOMPARE(entry->text(), QString(kind.menuText));
  bool shown = false;
  WhenModal([&](QWidget* dialog) {
    shown = true;
    QCOMPARE(dialog->objectName(), QString(kind.formName));
    QCOMPARE(dialog->windowTitle(), QString(kind.caption));
    QCOMPARE(Text(dialog, "Label1"), QString(kind.densityCaption));
    QCOMPARE(Text(dialog, "Edit1"), QString("1.0"));
    QCOMPARE(dialog->findChild<QLineEdit*>("Edit2") != nullptr, kind.hasDiameter);
    if (kind.hasDiameter) QCOMPARE(Text(dialog, "Label2"), QString("Particle diameter (um)"));
    QCOMPARE(Text(dialog, "Label_hint"), QString(kind.hint));
    auto* first = dialog->findChild<QRadioButton*>("RadioGroup1_0");
    auto* second = dialog->findChild<QRadioButton*>("RadioGroup1_1");
    QVERIFY(first->isChecked());
    QCOMPARE(first->text(), QString(kind.options[0].text));
    QCOMPARE(second->text(), QString(kind.options[1].text));
    QCOMPARE(Text(dialog, "Label_U1"), QString(kind.options[0].inputCaption));
    QCOMPARE(Text(dialog, "Label_U2"), QString(kind.options[0].resultCaption));
    QVERIFY(dialog->findChild<QLineEdit*>("Edit_to")->isReadOnly());

    for (const ConverterCase* c : {&there, &back}) {
      (c->option == 0 ? first : second)->click();
      QCOMPARE(Text(dialog, "Label_U1"), QString(kind.options[c->option].inputCaption));
      QCOMPARE(Text(dialog, "Label_U2"), QString(kind.options[c->option].resultCaption));
      Type(dialog, "Edit1", c->density);
      if (kind.hasDiameter) Type(dialog, "Edit2", c->diameter);
      Type(dialog, "Edit_from", c->input);
      Click(dialog, "Button_Go1");
      QCOMPARE(Text(dialog, "Edit_to"), QString(c->result));
      if (c == &there) Screenshot(dialog, kind.formName);
    }
    // The diameter keeps the result, the density and a click into the input
    // empty it, and so does switching the option, which empties the input too.
    if (kind.hasDiameter) {
      Type(dialog, "Edit2", "3");
      QCOMPARE(Text(dialog, "Edit_to"), QString(back.result));
    }
    Type(dialog, "Edit1", "2.0");
    QCOMPARE(Text(dialog, "Edit_to"), QString());
    Click(dialog, "Button_Go1");
    QVERIFY(!Text(dialog, "Edit_to").isEmpty());
    QTest::mouseClick(dialog->findChild<QLineEdit*>("Edit_from"), Qt::LeftButton);
    QCOMPARE(Text(dialog, "Edit_to"), QString());
    Click(dialog, "Button_Go1");
    (back.option == 0 ? second : first)->click();
    QCOMPARE(Text(dialog, "Edit_from"), QString());
    QCOMPARE(Text(dialog, "Edit_to"), QString());

    // An input error: the message with its prefix, the focus on the field.
    Type(dialog, "Edit_from", "-1");
    Type(dialog, "Edit1", "");
    Click(dialog, "Button_Go1");
    QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit1"));
    Type(dialog, "Edit1", "1");
    Click(dialog, "Button_Go1");
    QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit_from"));
    QCOMPARE(Text(dialog, "Edit_to"), QString());
    Click(dialog, "BitBtn1");
  });
  entry->trigger();
  QVERIFY(shown);
  QCOMPARE(window.prompts.errors,
           (std::vector<std::string>{std::string(kind.densityPrefix) + "Missing input value",
                                     "Error in input: Input value must be greater than zero"}));
  QVERIFY(window.prompts.allUsed());
}

QString Cell(QTableWidget* grid, int row, int column) {
  return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

void FillPulse(QWidget* dialog, std::initializer_list<const char*> values, int pulses) {
  int field = 1;
  for (const char* value : values)
    Type(dialog, QString("Edit%1").arg(field++).toUtf8().constData(), value);
  auto* count = dialog->findChild<QComboBox*>("ComboBox1");
  count->setCurrentIndex(count->findText(QString::number(pulses)));
}

}  // namespace

class CalculatorsTest : public QObject {
  Q_OBJECT

 private slots:
  void concentrationInSolids() {
    RunConverter(Converter::Cm, {"1", "", 0, "1", "1.000E+06"},
                 {"1", "", 1, "1.000E+06", "1.000E+00"});
  }
  void partitionCoefficient() {
    RunConverter(Converter::Kp, {"2", "", 0, "1", "5.000E+11"},
                 {"2", "", 1, "5.000E+11", "1.000E+00"});
  }
  void particleNumberAndMass() {
    RunConverter(Converter::NN, {"1", "1", 0, "1", "1.910E+06"},
                 {"1", "1", 1, "1.910E+06", "1.000E+00"});
  }
  void impermeableParticles() {
    RunConverter(Converter::LF, {"1", "6", 0, "1", "1.000E+00"},
                 {"1", "6", 1, "1.000E+00", "1.000E+00"});
  }
  void dustLoading() {
    RunConverter(Converter::dust, {"1", "1", 0, "1", "1.910E+12"},
                 {"1", "1", 1, "1.910E+12", "1.000E+00"});
  }

  void convertersWithoutSuperscriptsInDisplayMode1() {
    ScriptedPrompts prompts;
    for (Converter id : kConverters) {
      TUnitConverterForm form(id, kPlainDisplay, prompts);
      for (QLabel* label : form.findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(u'²') && !label->text().contains(u'³'),
                 qPrintable(label->text()));
      for (QRadioButton* option : form.findChildren<QRadioButton*>())
        QVERIFY2(!option->text().contains(u'³') && !option->text().contains(u'²'),
                 qPrintable(option->text()));
    }
    TUnitConverterForm nn(Converter::NN, kPlainDisplay, prompts);
    QCOMPARE(nn.findChild<QLabel*>("Label_U2")->text(),
             QString("Number concentration (counts/m3)"));
    TPulseForm pulse(kPlainDisplay, prompts);
    QCOMPARE(pulse.findChild<QLabel*>("Label1")->text(),
             QString("Target number concentration (count/m3)"));
    QCOMPARE(pulse.findChild<QTableWidget*>("StringGrid1")->item(0, 2)->text(),
             QString("Initial conc. (counts/m3)"));
  }

  void episodicSourceCalculator() {
    WindowFixture window;
    QVERIFY(window.start());
    auto* entry = window.find<QAction>("MI_Pulse");
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->text(), QString("Simulating episodic PM sources"));
    QGuiApplication::clipboard()->clear();
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
      shown = true;
      QCOMPARE(dialog->windowTitle(),
               QString("Simulating an episodic PM source with pulse injections"));
      auto* grid = dialog->findChild<QTableWidget*>("StringGrid1");
      QCOMPARE(grid->rowCount(), 8);
      QCOMPARE(grid->columnCount(), 3);
      QCOMPARE(Cell(grid, 0, 0), QString("Release No."));
      QCOMPARE(Cell(grid, 0, 1), QString("Release time (h)"));
      QCOMPARE(Cell(grid, 0, 2), QString("Initial conc. (counts/m³)"));
      QCOMPARE(dialog->findChild<QComboBox*>("ComboBox1")->currentText(), QString("3"));
      QCOMPARE(dialog->findChild<QComboBox*>("ComboBox1")->count(), 5);
      QCOMPARE(Text(dialog, "Label7"), QString());
      for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
        QCOMPARE(Text(dialog, field), QString());

      Click(dialog, "BitBtn3");  // Copy All before any calculation
      Click(dialog, "BT_calc");  // every field empty
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit1"));
      FillPulse(dialog, {"10000", "0", "7", "0.5", "-0.5"}, 7);
      Click(dialog, "BT_calc");
      QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("Edit5"));
      Type(dialog, "Edit5", "0.5");
      Click(dialog, "BT_calc");
      for (int row = 1; row <= 7; ++row)
        QCOMPARE(Cell(grid, row, 0), QString::number(row));
      FillPulse(dialog, {"10000", "8", "11", "0.5", "0.5"}, 3);
      Click(dialog, "BT_calc");
      QCOMPARE(Text(dialog, "Label7"), QString());
      QCOMPARE(Cell(grid, 1, 1), QString("8"));
      QCOMPARE(Cell(grid, 1, 2), QString("1.6000E+04"));
      QCOMPARE(Cell(grid, 3, 1), QString("10"));
      QCOMPARE(Cell(grid, 3, 2), QString("1.0114E+04"));
      QCOMPARE(Cell(grid, 4, 0), QString());
      Click(dialog, "BitBtn3");
      QCOMPARE(QGuiApplication::clipboard()->text(),
               QString("Release No.\tRelease time (h)\tInitial conc. (counts/m³)\r\n"
                       "1\t8\t1.6000E+04\r\n2\t9\t1.0114E+04\r\n3\t10\t1.0114E+04\r\n"));
      Screenshot(dialog, "TPulseForm");
      Click(dialog, "BitBtn2");
    });
    entry->trigger();
    QVERIFY(shown);
    QCOMPARE(window.prompts.messages, std::vector<std::string>{"No data to copy."});
    QCOMPARE(window.prompts.errors,
             (std::vector<std::string>{"Missing input value", "Invali input value"}));
    // The calculator dialog changes nothing in the model.
    QCOMPARE(window.form->document().table(TableId::APM1).c_avail, 1);
    QVERIFY(window.prompts.allUsed());
  }

  void addToModelMakesPulseClassesOfATemplate() {
    WindowFixture window;
    QVERIFY(window.start());
    ModelDocument& document = window.form->session().edit();
    AddComponent(document, TableId::APM2,
                 {"", "Soot", "Langmuir", "Constant", "0.5", "1e9", "0", "3.6", "0.1", "1.2", "0.2",
                  "n.a.", "n.a.", "n.a."});
    AddComponent(document, TableId::APM2,
                 {"", "Cooking", "Langmuir", "Constant", "0.3", "1e9", "0", "3.6", "0.1", "1.2",
                  "0.4", "n.a.", "n.a.", "n.a."});
    document.baseVentilation = "0.5";
    window.prompts.answers = {Answer::No, Answer::Yes};  // two warnings of a mismatch
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
      shown = true;
      Click(dialog, "BT_AddToModel");  // nothing calculated yet
      FillPulse(dialog, {"1e10", "2", "5", "0.5", "0.2"}, 3);
      Click(dialog, "BT_calc");
      // The template list: pick the second class, whose deposition rate (0.4)
      // differs from the schedule's; the warning is answered No, then Yes.
      for (int attempt = 0; attempt < 2; ++attempt) {
        WhenModal([&](QWidget* picker) {
          QCOMPARE(picker->objectName(), QString("TPulseClassForm"));
          auto* list = picker->findChild<QListWidget*>("LB_classes");
          QCOMPARE(list->count(), 2);
          QCOMPARE(list->item(0)->text(), QString("Type II: Soot (deposition 0.2 1/h)"));
          QCOMPARE(list->item(1)->text(), QString("Type II: Cooking (deposition 0.4 1/h)"));
          list->setCurrentRow(1);
          if (attempt == 1) Screenshot(picker, "TPulseClassForm");
          Click(picker, "BitBtn_OK");
        });
        Click(dialog, "BT_AddToModel");
      }
      Click(dialog, "BitBtn2");
    });
    window.find<QAction>("MI_Pulse")->trigger();
    QVERIFY(shown);
    QCOMPARE(window.prompts.messages,
             std::vector<std::string>{"Calculate a pulse release schedule first."});
    QCOMPARE(window.prompts.questions.size(), std::size_t(2));
    QCOMPARE(window.prompts.questions[0],
             std::string("The schedule assumes a deposition rate constant of 0.2 1/h; "
                         "\"Cooking\" has 0.4 1/h.\rThe classes will not hold the target "
                         "concentration. Add them anyway?"));
    QCOMPARE(window.prompts.informations,
             std::vector<std::string>{
                 "3 particle classes added to Airborne PM (Type II): \"Cooking 1\" to "
                 "\"Cooking 3\".\rThe template \"Cooking\" stays in the model; delete it if it "
                 "served only as the template."});
    QVERIFY(window.prompts.errors.empty());
    QVERIFY(window.prompts.allUsed());
    // The table on the page shows the new columns.
    auto* grid = window.find<QTableWidget>("Grid_APM2");
    QCOMPARE(document.table(TableId::APM2).c_avail, 6);
    QCOMPARE(Cell(grid, 1, 3), QString("Cooking 1"));
    QCOMPARE(Cell(grid, 3, 3), QString("Pulse"));
    QCOMPARE(Cell(grid, 4, 4), QString("0.3"));
    QCOMPARE(Cell(grid, 11, 4), QString("3"));
    QCOMPARE(Cell(grid, 11, 5), QString("4"));
    QCOMPARE(Cell(grid, 10, 5), QString("0.4"));
    QCOMPARE(Cell(grid, 0, 5), QString("5"));
  }

  void addToModelRefusesBeyondTheLimit() {
    WindowFixture window;
    QVERIFY(window.start());
    ModelDocument& document = window.form->session().edit();
    for (int k = 0; k < 5; ++k)
      AddComponent(document, TableId::APM1,
                   {"", "PM " + std::to_string(k), "Constant", "0.1", "1e9", "0", "1e9", "1e-10",
                    "1", "36", "0.2", "n.a."});
    document.baseVentilation = "0.5";
    WhenModal([&](QWidget* dialog) {
      FillPulse(dialog, {"1e10", "2", "9", "0.5", "0.2"}, 6);
      Click(dialog, "BT_calc");
      WhenModal([&](QWidget* picker) { Click(picker, "BitBtn_OK"); });
      Click(dialog, "BT_AddToModel");
      Click(dialog, "BitBtn2");
    });
    window.find<QAction>("MI_Pulse")->trigger();
    QCOMPARE(window.prompts.errors,
             std::vector<std::string>{"The number of type I airborne PM cannot exceed 10."});
    QCOMPARE(document.table(TableId::APM1).c_avail, 6);
    QVERIFY(window.prompts.allUsed());
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::CalculatorsTest)
#include "calculators_test.moc"
