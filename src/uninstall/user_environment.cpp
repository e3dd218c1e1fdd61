/*
 * Captures only the listed environment variables, the root flag and the temporary folder into a
 * UserEnvironment, so later code reads these instead of the live process.
 */
#include "user_environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace uninstall {
namespace {

// The variables the program reads; nothing else of the environment matters to it.
constexpr const char* kVariableNames[] = {
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "PATH",
    "DISPLAY",
    "WAYLAND_DISPLAY",
    kSystemApplicationsVariable,
    kMessagesVariable,
};

std::string HomeFromPasswordDatabase() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::string UserEnvironment::Get(const std::string& name) const {
  const auto found = variables.find(name);
  return found == variables.end() ? "" : found->second;
}

UserEnvironment UserEnvironment::FromProcess() {
  UserEnvironment environment;
  for (const char* name : kVariableNames) {
    if (const char* value = std::getenv(name)) environment.variables[name] = value;
  }
  // An unset or empty HOME falls back to the password database entry, which may itself yield an
  // empty value.
  if (environment.Get("HOME").empty()) environment.variables["HOME"] = HomeFromPasswordDatabase();
  environment.is_root = geteuid() == 0;
  std::error_code error;
  environment.temporary_folder = std::filesystem::temp_directory_path(error);
  // On error the path is cleared, so an empty temporary folder means none was found.
  if (error) environment.temporary_folder.clear();
  return environment;
}

}  // namespace uninstall
