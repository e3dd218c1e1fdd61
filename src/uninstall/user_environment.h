#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace uninstall {

// What the program takes from its surroundings: a few environment variables,
// whether it runs as root, and the temporary-files folder. Tests build one by
// hand so that nothing outside their own folders is touched.
struct UserEnvironment {
  std::map<std::string, std::string> variables;
  bool is_root = false;
  std::filesystem::path temporary_folder;  // empty when there is none

  // The value of a variable, or "" when it is not set.
  std::string Get(const std::string& name) const;

  static UserEnvironment FromProcess();
};

// Overrides the system-wide applications menu folder (used when running as root).
inline constexpr const char* kSystemApplicationsVariable = "CORVANE_UNINSTALL_SYSTEM_APPLICATIONS";
// Set to "terminal" to show messages on standard output and read answers from
// standard input, whether or not that is a terminal.
inline constexpr const char* kMessagesVariable = "CORVANE_UNINSTALL_MESSAGES";

}  // namespace uninstall
