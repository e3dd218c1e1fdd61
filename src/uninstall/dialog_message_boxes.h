#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "message_boxes.h"
#include "user_environment.h"

namespace uninstall {

// Message boxes shown by a desktop dialog program (zenity or kdialog). When the
// program fails to run, messages go to the error output and questions count as
// No.
class DialogMessageBoxes : public MessageBoxes {
 public:
  enum class Kind { kZenity, kKdialog };

  DialogMessageBoxes(Kind kind, std::filesystem::path program)
      : kind_(kind), program_(std::move(program)) {}

  void ShowError(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;

  // A dialog program when a desktop session is there and one is installed.
  static std::unique_ptr<DialogMessageBoxes> Find(const UserEnvironment& environment);

 private:
  std::optional<int> Show(const char* zenity_kind, const char* kdialog_kind,
                          const std::string& caption, const std::string& text);

  Kind kind_;
  std::filesystem::path program_;
};

}  // namespace uninstall
