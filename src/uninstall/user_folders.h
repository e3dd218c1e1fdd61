#pragma once

#include <filesystem>

#include "user_environment.h"

namespace uninstall {

// The freedesktop applications menu folder in which the installer created the
// program group: the system-wide one when running as root, else the user's.
// Empty when it cannot be found.
std::filesystem::path ApplicationsMenuFolder(const UserEnvironment& environment);

// The folder of the registry stand-in under the user's configuration folder.
// Empty when it cannot be found.
std::filesystem::path RegistryFolder(const UserEnvironment& environment);

}  // namespace uninstall
