// Runs the built uninstall program, packed with scripts/pack-uninstall, on an
// installation in a temporary folder. HOME, the XDG folders and the temporary
// folder all point into that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "registry_store.h"
#include "run_process.h"
#include "test_support.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;
using uninstall_test::ProcessResult;
using uninstall_test::ReadFile;
using uninstall_test::RunProcess;
using uninstall_test::TestDatabase;
using uninstall_test::WriteFile;

const std::string kRegistration = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo 2";
const std::string kCompletion = "Demo 2 has been successfully removed from your computer.";

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& folder : {home_, temporary_, scratch_})
      fs::create_directories(folder);
    WriteFile(install_ / "corvane");
    WriteFile(install_ / "Int/sub0/labels.txt");
    WriteFile(home_ / ".local/share/applications/Demo 2/corvane.desktop");
    registry_.SetValue(kLocalMachine, kRegistration, "DisplayName", "Demo 2");
    registry_.SetValue(kCurrentUser, "Software\\Demo", "", "x");
  }

  TestDatabase Database() const {
    return {"Demo 2",
            install_.string(),
            {"corvane", "Int\\sub0\\labels.txt"},
            "Demo 2",
            {(home_ / ".local/share/applications/Demo 2/corvane.desktop").string()},
            {{'C', kCurrentUser, "Software\\Demo", "\x01"}}};
  }

  // Packs the database into a copy of the program placed in the install folder.
  void Install(const std::string& database_bytes) {
    WriteFile(scratch_ / "database", database_bytes);
    const ProcessResult packed = RunProcess({PACK_SCRIPT, (scratch_ / "database").string(),
                                             (install_ / "uninstall").string(), UNINSTALL_PROGRAM},
                                            {{"PATH", "/usr/bin:/bin"}}, "", scratch_);
    ASSERT_EQ(packed.exit_code, 0) << packed.output;
  }

  ProcessResult Run(const fs::path& program, std::vector<std::string> arguments,
                    const std::string& answer) {
    arguments.insert(arguments.begin(), program.string());
    return RunProcess(
        arguments,
        {{"PATH", "/usr/bin:/bin"},
         {"HOME", home_.string()},
         {"XDG_CONFIG_HOME", (home_ / ".config").string()},
         {"XDG_DATA_HOME", (home_ / ".local/share").string()},
         {"CORVANE_UNINSTALL_SYSTEM_APPLICATIONS", (home_ / ".local/share/applications").string()},
         {"TMPDIR", temporary_.string()},
         {"CORVANE_UNINSTALL_MESSAGES", "terminal"}},
        answer, scratch_);
  }

  bool NothingRemoved() const {
    return fs::exists(install_ / "corvane") && fs::exists(install_ / "Int/sub0/labels.txt") &&
           fs::exists(home_ / ".local/share/applications/Demo 2/corvane.desktop") &&
           registry_.KeyExists(kLocalMachine, kRegistration) &&
           registry_.KeyExists(kCurrentUser, "Software\\Demo");
  }

  uninstall_test::TemporaryFolder folder_;
  const fs::path install_ = folder_.path() / "opt/Demo";
  const fs::path home_ = folder_.path() / "home";
  const fs::path temporary_ = folder_.path() / "tmp";
  const fs::path scratch_ = folder_.path() / "scratch";
  RegistryStore registry_{home_ / ".config/corvane-registry"};
};

TEST_F(ProgramTest, RestartsFromTemporaryCopyAndRemovesEverything) {
  Install(Database().Bytes());
  WriteFile(temporary_ / "uninstall", "an older copy");

  const ProcessResult result = Run(install_ / "uninstall", {}, "yes\n");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.output.find(kCompletion), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(install_)) << "the program left its install folder free";
  EXPECT_FALSE(fs::exists(home_ / ".local/share/applications/Demo 2"));
  EXPECT_FALSE(registry_.KeyExists(kCurrentUser, "Software\\Demo"));
  EXPECT_FALSE(registry_.KeyExists(kLocalMachine, kRegistration));
  EXPECT_TRUE(fs::is_empty(temporary_)) << "the copy replaced the older one and deleted itself";
}

TEST_F(ProgramTest, CommandLineEndingInUSkipsTheCopy) {
  Install(Database().Bytes());
  WriteFile(temporary_ / "uninstall", "an older copy");

  const ProcessResult result = Run(install_ / "uninstall", {"U"}, "y\n");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.output.find(kCompletion), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(install_)) << "removed from where it runs";
  EXPECT_EQ(ReadFile(temporary_ / "uninstall"), "an older copy") << "no copy was made";
}

TEST_F(ProgramTest, DestroyedDatabaseRemovesNothing) {
  const struct {
    const char* what;
    std::optional<std::string> database;
  } cases[] = {
      {"no database", std::nullopt},
      {"16 bytes", Database().Bytes().substr(0, 16)},
  };
  for (const auto& test : cases) {
    if (test.database) {
      Install(*test.database);
    } else {
      fs::copy_file(UNINSTALL_PROGRAM, install_ / "uninstall",
                    fs::copy_options::overwrite_existing);
    }

    const ProcessResult result = Run(install_ / "uninstall", {}, "yes\n");

    EXPECT_EQ(result.exit_code, 0) << test.what;
    EXPECT_EQ(result.output, "ERROR\nDatabase is destroyed !\n") << test.what;
    EXPECT_TRUE(NothingRemoved()) << test.what;
    EXPECT_TRUE(fs::exists(install_ / "uninstall")) << test.what;
    EXPECT_TRUE(fs::is_empty(temporary_)) << test.what << ": the copy deleted itself";
  }
}

TEST_F(ProgramTest, AnythingButYesRemovesNothing) {
  Install(Database().Bytes());
  for (const std::string answer : {"no\n", "\n", "", "Yes please\n"}) {
    const ProcessResult result = Run(install_ / "uninstall", {}, answer);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output,
              "Uninstall Demo 2\nThis program will remove Demo 2 and all of its components from "
              "your computer.\nDo you wish to proceed?\n[Yes/No] \n")
        << "answer: " << answer;
    EXPECT_TRUE(NothingRemoved()) << "answer: " << answer;
  }
}

TEST_F(ProgramTest, PackingAgainReplacesTheDatabase) {
  TestDatabase first = Database();
  first.product_name = "First product";
  Install(first.Bytes());
  Install(Database().Bytes());
  const std::uintmax_t packed_size = fs::file_size(install_ / "uninstall");

  EXPECT_EQ(packed_size, fs::file_size(UNINSTALL_PROGRAM) + Database().Bytes().size() + 16);
  const ProcessResult result = Run(install_ / "uninstall", {"U"}, "no\n");
  EXPECT_NE(result.output.find("Uninstall Demo 2\n"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace uninstall
