// The main window on the offscreen platform: start-up, model commands, help
// viewer, recent files and the compile command, with scripted answers.
#include <fstream>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "gui/help_form.h"
#include "gui/offscreen_test_main.h"
#include "gui/open_recent_form.h"
#include "gui/title_form.h"
#include "gui/window_fixture.h"
#include "gui/window_layout.h"
#include "shell/help_pages.h"
#include "shell/row_labels.h"

namespace corvane {
namespace fs = std::filesystem;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpShowsTheNewModel() {
    WindowFixture window;
    QVERIFY(window.start());
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  model-1.svoc"));
    QCOMPARE(window.find<QLabel>("Panel26")->text(), QString("Current form = Building"));
    QCOMPARE(window.find<QLabel>("Label4")->text(), QString("Room volume (m³)"));
    auto* grid = window.find<QTableWidget>("Grid_KD");
    QCOMPARE(grid->rowCount(), 20);
    QCOMPARE(grid->columnCount(), 10);  // labels and nine data columns
    QVERIFY(!grid->item(2, 0)->text().isEmpty());
    QCOMPARE(grid->item(0, 3)->text(), QString("3"));
    QVERIFY(!window.find<QPushButton>("BT_2Src")->isEnabled());
    QVERIFY(!window.find<QPushButton>("BT_2Snk")->isEnabled());
    QVERIFY(window.find<QPushButton>("BT_AddKD")->isEnabled());
    QVERIFY(window.find<QAction>("SB_New")->isEnabled());
    QVERIFY(window.find<QAction>("SB_Simu")->isEnabled());
    QVERIFY(!window.find<QWidget>("GB_NN")->isVisible());
    QVERIFY(window.prompts.allUsed());
  }

  void failedStartUpLeavesTheCommandsUnavailable() {
    WindowFixture window;
    fs::remove(window.folder / "int" / "sub0" / "ParamList_dust.txt");
    QVERIFY(!window.start());
    QCOMPARE(window.prompts.errors, std::vector<std::string>{kMissingSystemFiles});
    QVERIFY(!window.find<QWidget>("PageControl1")->isEnabled());
    QVERIFY(!window.find<QAction>("SB_New")->isEnabled());
    QVERIFY(!window.find<QAction>("SB_Save")->isEnabled());
    QVERIFY(window.find<QAction>("MI_Exit")->isEnabled());
    QVERIFY(window.find<QLabel>("Panel26")->text().contains(kMissingSystemFiles));
  }

  void pageCaptionsFollowThePageOnShow() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(4);
    window.find<QTabWidget>("PageControl_A")->setCurrentIndex(2);
    QCOMPARE(window.find<QLabel>("Panel26")->text(),
             QString("Current form = Airborne PM (Type III)"));
    QCOMPARE(window.find<QLabel>("Header_4")->text(),
             QString("Airborne particulate matter (Type III: Liquid film over solid core)"));
    QVERIFY(window.find<QPushButton>("BitBtn4")->isEnabled());
    QVERIFY(window.find<QPushButton>("BitBtn8")->isEnabled());
  }

  void typedRoomVolumeMakesNewAskToSave() {
    WindowFixture window;
    QVERIFY(window.start());
    auto* volume = window.find<QLineEdit>("Edit_V0");
    QTest::keyClicks(volume, "30");
    QCOMPARE(window.form->document().roomVolume, std::string("30"));

    window.prompts.answers = {Answer::Cancel};
    window.find<QAction>("SB_New")->trigger();
    QCOMPARE(volume->text(), QString("30"));

    window.prompts.answers = {Answer::No};
    window.find<QAction>("SB_New")->trigger();
    QCOMPARE(volume->text(), QString(""));
    QCOMPARE(window.prompts.questions,
             (std::vector<std::string>{"Save current model?", "Save current model?"}));

    window.find<QAction>("SB_New")->trigger();  // nothing to save now: no question
    QCOMPARE(window.prompts.questions.size(), std::size_t{2});
    QVERIFY(window.prompts.allUsed());
  }

  // The caption marks a model with changes not saved, and every way out asks
  // to save it: Cancel, or a Yes whose file dialog is cancelled, keeps the
  // window. Nothing is asked when nothing changed.
  void everyWayOutAsksToSaveAChangedModelAndOnlyThen() {
    WindowFixture window;
    QVERIFY(window.start());
    QVERIFY(window.form->close());
    QVERIFY(window.prompts.questions.empty());
    window.form->show();

    QTest::keyClicks(window.find<QLineEdit>("Edit_V0"), "30");
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  model-1.svoc*"));
    const std::function<void()> waysOut[] = {
        [&] { window.form->close(); },                        // the close box
        [&] { window.find<QAction>("MI_Exit")->trigger(); },  // Exit and Ctrl+Q
        [&] {
          window.prompts.answers.push_front(Answer::Yes);  // "Exit program Corvane?"
          window.find<QPushButton>("BT_Close")->click();
        },
    };
    for (const auto& leave : waysOut) {
      window.prompts.answers.push_back(Answer::Cancel);
      leave();
      QVERIFY(window.form->isVisible());
    }
    window.prompts.answers = {Answer::Yes};
    window.prompts.files = {std::nullopt};  // the save dialog cancelled
    QVERIFY(!window.form->close());
    QCOMPARE(std::count(window.prompts.questions.begin(), window.prompts.questions.end(),
                        std::string(kSaveQuestion)),
             4);

    window.prompts.answers = {Answer::Yes};
    window.prompts.files = {window.folder / "kept.svoc"};
    QVERIFY(window.form->close());
    QVERIFY(fs::is_regular_file(window.folder / "kept.svoc"));
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  kept.svoc"));
    QVERIFY(window.prompts.allUsed());
  }

  void saveAndSaveAsCaptions() {
    WindowFixture window;
    QVERIFY(window.start());
    QTest::keyClicks(window.find<QLineEdit>("Edit_N0"), "0.5");
    window.prompts.files = {window.folder / "Room.SVOC"};
    window.find<QAction>("SB_Save")->trigger();
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  Room.SVOC"));
    ModelDocument saved;
    QVERIFY(ReadModel(window.folder / "Room.SVOC", saved).ok());
    QCOMPARE(saved.baseVentilation, std::string("0.5"));

    window.prompts.files = {window.folder / "copy"};
    window.find<QAction>("MI_SaveAs")->trigger();
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  : copy"));
    QVERIFY(fs::is_regular_file(window.folder / "copy"));
    QVERIFY(window.prompts.allUsed());
  }

  void openOfAFaultyFileLeavesTheCaption() {
    WindowFixture window;
    QVERIFY(window.start());
    fs::path faulty = window.folder / "faulty.svoc";
    {
      std::ofstream out(faulty);
      out << "SVOC / VEXA-2\r\n***** SVOC @@Page 0 ***** Building\r\n";
    }
    window.prompts.files = {faulty};
    window.find<QAction>("SB_Open")->trigger();
    QCOMPARE(window.prompts.errors, std::vector<std::string>{kIncompleteFile});
    QCOMPARE(window.form->windowTitle(), QString("Corvane 1.0:  model-1.svoc"));
  }

  void openDemoShowsTheModelOnItsFirstPage() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    window.prompts.files = {window.folders.demos / "Vinyl flooring and sorbing walls.svoc"};
    window.find<QAction>("MI_OpenDemo")->trigger();
    QCOMPARE(window.form->windowTitle(),
             QString("Corvane 1.0:  Vinyl flooring and sorbing walls.svoc"));
    QCOMPARE(window.find<QTabWidget>("PageControl1")->currentIndex(), 0);
    QCOMPARE(window.find<QLineEdit>("Edit_V0")->text(),
             QString::fromStdString(window.form->document().roomVolume));
    QVERIFY(!window.find<QLineEdit>("Edit_V0")->text().isEmpty());
    QCOMPARE(window.find<QTableWidget>("Grid_KD")->item(1, 1)->text(),
             QString::fromStdString(window.form->document().table(TableId::KD).name(1)));
  }

  void changeDisplayRemovesSuperscripts() {
    WindowFixture window;
    QVERIFY(window.start());
    window.prompts.answers = {Answer::Yes};
    window.find<QAction>("MI_ChangeDisplay")->trigger();
    QCOMPARE(window.find<QLabel>("Label4")->text(), QString("Room volume (m3)"));
    QCOMPARE(window.find<QLabel>("Label6")->text(), QString("(ug/m3)"));
    QVERIFY(!window.find<QTableWidget>("Grid_KD")->item(2, 0)->text().contains("²"));
  }

  void helpViewerWithAMissingPageStaysOpenWithTheMessage() {
    ScriptedPrompts prompts;
    THelpForm help("/no/such/folder/About-prog.rtf", prompts);
    help.show();
    QCOMPARE(prompts.errors, std::vector<std::string>{kHelpFileLost});
    QVERIFY(help.isVisible());
  }

  void helpViewerPrintsToAPdfFile() {
    ScriptedPrompts prompts;
    THelpForm help(fs::path(CORVANE_DATA) / "int" / kUnitFormulasPage, prompts);
    help.show();
    QVERIFY(prompts.errors.empty());
    QVERIFY(help.findChild<QWidget*>("RichEdit1"));
    fs::path pdf = fs::temp_directory_path() /
                   ("corvane-help-" + std::to_string(QCoreApplication::applicationPid()) + ".pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    QVERIFY(help.printTo(printer));
    QVERIFY(fs::file_size(pdf) > 1000);
    fs::remove(pdf);
  }

  void recentFilesDialogPicksShowsAndCancels() {
    ScriptedPrompts prompts;
    std::vector<std::string> recent{"/models/a/first.svoc", "/models/b/second.svoc"};
    {
      TOpenFForm form(recent, prompts);
      form.show();
      auto* list = form.findChild<QListWidget*>("ListBox1");
      QCOMPARE(list->item(1)->text(), QString("second.svoc"));
      list->setCurrentRow(1);
      auto* shown = form.findChild<QLineEdit*>("Edit1");
      QCOMPARE(shown->text(), QString("second.svoc"));
      form.findChildren<QRadioButton*>().at(1)->setChecked(true);  // "Full path"
      QCOMPARE(shown->text(), QString("/models/b/second.svoc"));
      form.close();  // the close box keeps the choice
      QCOMPARE(form.chosen(), std::string("/models/b/second.svoc"));
    }
    {
      TOpenFForm form(recent, prompts);
      form.show();
      form.findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
      QTest::mouseClick(form.findChildren<QPushButton*>().at(1), Qt::LeftButton);  // Cancel
      QVERIFY(form.chosen().empty());
    }
    {
      TOpenFForm form(recent, prompts);
      form.show();
      QTest::mouseClick(form.findChildren<QPushButton*>().at(0), Qt::LeftButton);  // OK
      QVERIFY(form.chosen().empty());
      QCOMPARE(prompts.errors, std::vector<std::string>{"No file is selected"});
    }
  }

  void compileOfAZeroRoomVolumeShowsTheBuildingField() {
    WindowFixture window;
    QVERIFY(window.start());
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(5);
    QTest::keyClicks(window.find<QLineEdit>("Edit_V0"), "0");
    window.find<QAction>("SB_Comp")->trigger();
    QCOMPARE(window.prompts.errors,
             std::vector<std::string>{"Room volume: Input value must be greater than zero"});
    QCOMPARE(window.find<QTabWidget>("PageControl1")->currentIndex(), 0);
    QCOMPARE(window.form->focusWidget(), window.find<QWidget>("Edit_V0"));
  }

  void compileOfASoundModelSucceedsAndAVentilationFaultSelectsItsCell() {
    WindowFixture window;
    QVERIFY(window.start());
    QTest::keyClicks(window.find<QLineEdit>("Edit_V0"), "30");
    QTest::keyClicks(window.find<QLineEdit>("Edit_N0"), "0.5");
    window.find<QLineEdit>("Edit_Air0")->setText("1");
    window.form->session().edit().outputTypes = {"0) Concentration in room air (gas phase), ug/m³"};
    window.find<QAction>("SB_Comp")->trigger();
    QCOMPARE(window.prompts.informations, std::vector<std::string>{kCompilationSuccessful});

    window.find<QWidget>("RadioGroup_NN")->findChildren<QRadioButton*>().at(1)->setChecked(true);
    auto* grid = window.find<QTableWidget>("Grid_NN");
    grid->item(1, 0)->setText("5");
    grid->item(1, 1)->setText("5");
    grid->item(1, 2)->setText("2");
    window.find<QTabWidget>("PageControl1")->setCurrentIndex(6);
    window.find<QAction>("SB_Comp")->trigger();
    QCOMPARE(window.prompts.errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(window.prompts.errors[0]).contains("'End time' must be"));
    QCOMPARE(window.find<QTabWidget>("PageControl1")->currentIndex(), 0);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
  }

  void titleScreenGoesOnWithGoAndEndsWithCancel() {
    for (const char* button : {"BT_Go", "BT_Cancel"}) {
      TTitleForm title;
      QTimer::singleShot(
          0, [&] { QTest::mouseClick(title.findChild<QPushButton*>(button), Qt::LeftButton); });
      int result = title.exec();
      QCOMPARE(result,
               QString(button) == "BT_Go" ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
  }

  void quitAsksAndExitOfAnUnchangedModelClosesWithoutAsking() {
    WindowFixture window;
    QVERIFY(window.start());
    window.prompts.answers = {Answer::No};
    QTest::mouseClick(window.find<QPushButton>("BT_Close"), Qt::LeftButton);
    QVERIFY(window.form->isVisible());
    QCOMPARE(window.prompts.questions, std::vector<std::string>{"Exit program Corvane?"});
    window.prompts.answers = {Answer::Yes};
    QTest::mouseClick(window.find<QPushButton>("BT_Close"), Qt::LeftButton);
    QVERIFY(!window.form->isVisible());

    WindowFixture other;
    QVERIFY(other.start());
    other.find<QAction>("MI_Exit")->trigger();  // nothing changed: no save question
    QVERIFY(!other.form->isVisible());
    QVERIFY(other.prompts.allUsed());
  }

  void opensAtMostOfTheScreenUpToALimit_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x1024 less a panel") << QRect(0, 30, 1280, 994) << QSize(1178, 914);
    QTest::newRow("small laptop") << QRect(0, 0, 1024, 600) << QSize(942, 552);
    QTest::newRow("4K screen") << QRect(0, 0, 3840, 2160) << QSize(1600, 1100);
  }
  void opensAtMostOfTheScreenUpToALimit() {
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QCOMPARE(DefaultWindowSize(available), size);
  }

  // The size and the plot's splitter, as the window closed, are how it opens next.
  void theWindowOpensAsItWasLeft() {
    WindowFixture window;
    QVERIFY(window.start());
    window.form->resize(900, 640);
    auto* splitter = window.find<QSplitter>("PlotSplitter");
    splitter->setSizes({310, 590});
    const QList<int> sizes = splitter->sizes();
    QVERIFY(window.form->close());
    QVERIFY(std::filesystem::exists(window.folders.windowLayoutFile()));

    QVERIFY(window.start());
    QCOMPARE(window.form->size(), QSize(900, 640));
    QCOMPARE(window.find<QSplitter>("PlotSplitter")->sizes(), sizes);
  }
};

}  // namespace corvane

CORVANE_OFFSCREEN_TEST_MAIN(corvane::MainWindowTest)
#include "main_window_test.moc"
