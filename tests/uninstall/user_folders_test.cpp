/*
 * Checks how ApplicationsMenuFolder and RegistryFolder pick their folder from a UserEnvironment's
 * variables and from whether the user is root.
 */
#include "user_folders.h"

#include <gtest/gtest.h>

namespace uninstall {
namespace {

// Builds an environment from variables and a root flag, leaving its third member empty.
UserEnvironment Environment(std::map<std::string, std::string> variables, bool is_root = false) {
  return UserEnvironment{std::move(variables), is_root, {}};
}

// For a normal user an absolute XDG_DATA_HOME wins, else HOME/.local/share; root ignores both and
// gets the system folder unless kSystemApplicationsVariable names another; no HOME gives an empty
// path.
TEST(UserFolders, ApplicationsMenuIsTheUsersOrSystemWideForRoot) {
  const struct {
    const char* what;
    UserEnvironment environment;
    std::filesystem::path expected;
  } cases[] = {
      {"data home", Environment({{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}), "/d/applications"},
      {"home only", Environment({{"HOME", "/h"}}), "/h/.local/share/applications"},
      {"relative data home is ignored", Environment({{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}}),
       "/h/.local/share/applications"},
      {"no home", Environment({}), ""},
      {"root", Environment({{"HOME", "/root"}, {"XDG_DATA_HOME", "/d"}}, true),
       "/usr/share/applications"},
      {"root, overridden", Environment({{kSystemApplicationsVariable, "/s/apps"}}, true),
       "/s/apps"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ApplicationsMenuFolder(test.environment), test.expected) << test.what;
  }
}

// Unlike the menu folder, root gets no system-wide registry here: it follows HOME like any other
// user.
TEST(UserFolders, RegistryLivesInTheConfigurationFolder) {
  EXPECT_EQ(RegistryFolder(Environment({{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}})),
            "/c/corvane-registry");
  EXPECT_EQ(RegistryFolder(Environment({{"HOME", "/h"}})), "/h/.config/corvane-registry");
  EXPECT_EQ(RegistryFolder(Environment({{"HOME", "/root"}}, true)),
            "/root/.config/corvane-registry");
  EXPECT_EQ(RegistryFolder(Environment({})), "");
}

}  // namespace
}  // namespace uninstall
