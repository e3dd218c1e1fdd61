#pragma once

#include <istream>
#include <ostream>

#include "message_boxes.h"

namespace uninstall {

// Message boxes as text: the caption on one line, then the text; a question
// reads one line of answer, and only "y" or "yes" (any letter case) means Yes.
class TerminalMessageBoxes : public MessageBoxes {
 public:
  TerminalMessageBoxes(std::istream& input, std::ostream& output)
      : input_(input), output_(output) {}

  void ShowError(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;

 private:
  std::istream& input_;
  std::ostream& output_;
};

// For when there is no way to ask: messages go to the error output and every
// question is answered No, so nothing is removed.
class UnattendedMessageBoxes : public MessageBoxes {
 public:
  explicit UnattendedMessageBoxes(std::ostream& output) : output_(output) {}

  void ShowError(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;

 private:
  std::ostream& output_;
};

}  // namespace uninstall
