// corvane: the desktop window.
#include <QApplication>

#include "gui/main_form.h"
#include "gui/qt_prompts.h"
#include "gui/termination.h"
#include "gui/title_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Corvane");
  // Ties the windows to corvane.desktop, whose icon the desktop then shows.
  QApplication::setDesktopFileName("corvane");
  corvane::QuitOnTermination();

  corvane::TTitleForm title;
  if (title.exec() != QDialog::Accepted) return 0;

  corvane::QtPrompts prompts;
  corvane::TMainForm form(prompts);
  prompts.setParent(&form);
  form.show();
  corvane::Folders folders;
  corvane::Status found =
      corvane::FindFolders(corvane::ExecutableFolder(), corvane::UserDataFolder(), folders);
  // A model file named on the command line (a double-click on it) is opened
  // once the start-up has succeeded.
  if (form.startUp(found, folders) && argc > 1) form.openModelFile(argv[1]);
  return application.exec();
}
