#pragma once

#include <string>

namespace uninstall {

// The three message boxes the program shows. Texts may hold "\n" line breaks.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  virtual void ShowInformation(const std::string& caption, const std::string& text) = 0;
  // A warning with the buttons Yes and No; true only for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
};

}  // namespace uninstall
