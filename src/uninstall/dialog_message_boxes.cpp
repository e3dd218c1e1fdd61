#include "dialog_message_boxes.h"

#include <iostream>

#include "run_program.h"

namespace uninstall {

std::optional<int> DialogMessageBoxes::Show(const char* zenity_kind, const char* kdialog_kind,
                                            const std::string& caption, const std::string& text) {
  std::vector<std::string> arguments;
  if (kind_ == Kind::kZenity) {
    arguments = {zenity_kind, "--no-markup", "--title", caption, "--text", text};
  } else {
    arguments = {"--title", caption, kdialog_kind, text};
  }
  const std::optional<int> exit_code = RunProgram(program_, arguments);
  if (!exit_code) std::cerr << caption << '\n' << text << '\n';
  return exit_code;
}

void DialogMessageBoxes::ShowError(const std::string& caption, const std::string& text) {
  Show("--error", "--error", caption, text);
}

void DialogMessageBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  Show("--info", "--msgbox", caption, text);
}

bool DialogMessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  // Both programs end with 0 for Yes only.
  return Show("--question", "--warningyesno", caption, text) == 0;
}

std::unique_ptr<DialogMessageBoxes> DialogMessageBoxes::Find(const UserEnvironment& environment) {
  if (environment.Get("DISPLAY").empty() && environment.Get("WAYLAND_DISPLAY").empty()) {
    return nullptr;
  }
  const std::string path = environment.Get("PATH");
  if (auto zenity = FindOnPath("zenity", path); !zenity.empty()) {
    return std::make_unique<DialogMessageBoxes>(Kind::kZenity, zenity);
  }
  if (auto kdialog = FindOnPath("kdialog", path); !kdialog.empty()) {
    return std::make_unique<DialogMessageBoxes>(Kind::kKdialog, kdialog);
  }
  return nullptr;
}

}  // namespace uninstall
