#pragma once

#include <memory>

#include "message_boxes.h"
#include "user_environment.h"

namespace uninstall {

// The way to talk to the user: the terminal when asked for by the environment,
// else a desktop dialog where one is available, else the terminal when standard
// input is one, else no way to ask (nothing will be removed).
std::unique_ptr<MessageBoxes> ChooseMessageBoxes(const UserEnvironment& environment);

}  // namespace uninstall
