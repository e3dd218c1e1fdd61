#include "user_folders.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemApplicationsFolder = "/usr/share/applications";

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid and ignored), else the given folder below the home folder.
fs::path BaseFolder(const UserEnvironment& environment, const char* variable,
                    const char* below_home) {
  const fs::path from_variable = environment.Get(variable);
  if (from_variable.is_absolute()) return from_variable;
  const fs::path home = environment.Get("HOME");
  if (!home.is_absolute()) return {};
  return home / below_home;
}

}  // namespace

fs::path ApplicationsMenuFolder(const UserEnvironment& environment) {
  if (environment.is_root) {
    const fs::path overridden = environment.Get(kSystemApplicationsVariable);
    return overridden.is_absolute() ? overridden : fs::path(kSystemApplicationsFolder);
  }
  const fs::path data_home = BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
  return data_home.empty() ? fs::path() : data_home / "applications";
}

fs::path RegistryFolder(const UserEnvironment& environment) {
  const fs::path config_home = BaseFolder(environment, "XDG_CONFIG_HOME", ".config");
  return config_home.empty() ? fs::path() : config_home / "corvane-registry";
}

}  // namespace uninstall
