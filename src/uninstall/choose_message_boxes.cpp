#include "choose_message_boxes.h"

#include <unistd.h>

#include <iostream>

#include "dialog_message_boxes.h"
#include "terminal_message_boxes.h"

namespace uninstall {

std::unique_ptr<MessageBoxes> ChooseMessageBoxes(const UserEnvironment& environment) {
  if (environment.Get(kMessagesVariable) == "terminal") {
    return std::make_unique<TerminalMessageBoxes>(std::cin, std::cout);
  }
  if (auto dialog = DialogMessageBoxes::Find(environment)) return dialog;
  if (isatty(STDIN_FILENO)) return std::make_unique<TerminalMessageBoxes>(std::cin, std::cout);
  return std::make_unique<UnattendedMessageBoxes>(std::cerr);
}

}  // namespace uninstall
