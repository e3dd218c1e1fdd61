#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/main_form.h"
#include "shell/scripted_prompts.h"

namespace corvane {

// A program folder laid out from the shipped system files in a fresh temporary
// folder, and a main window started up on it with scripted answers.
class WindowFixture {
 public:
  WindowFixture() {
    static int count = 0;
    folder = std::filesystem::temp_directory_path() /
             ("corvane-gui-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
              std::to_string(++count));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(CORVANE_DATA) / "int", folder / "int",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(CORVANE_DATA) / "work",
                          folder / "Corvane Work Folder", std::filesystem::copy_options::recursive);
    foldersFound = ResolveFolders(folder, true, folder / "user", folders);
  }
  ~WindowFixture() { std::filesystem::remove_all(folder); }

  // Creates and starts the window; false when the start-up failed.
  bool start() {
    form = std::make_unique<TMainForm>(prompts);
    form->show();
    return form->startUp(foldersFound, folders);
  }

  template <typename T>
  T* find(const char* name) const {
    return form->findChild<T*>(name);
  }

  std::filesystem::path folder;
  Folders folders;
  Status foldersFound = Status::Ok();
  ScriptedPrompts prompts;
  std::unique_ptr<TMainForm> form;
};

// Runs `act` on the modal dialog that the next command opens, once it shows. A
// failed check inside `act` closes the dialog, so that the test does not hang.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY2(dialog, "no modal dialog");
    act(dialog);
    if (QTest::currentTestFailed() && dialog->isVisible()) dialog->close();
  });
}

}  // namespace corvane
