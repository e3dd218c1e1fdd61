// corvane: the desktop window.
#include <QApplication>

#include "gui/main_form.h"
#include "gui/qt_prompts.h"
#include "gui/termination.h"
#include "gui/title_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Corvane");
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
  form.startUp(found, folders);
  return application.exec();
}
