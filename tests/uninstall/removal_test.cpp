#include "removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;
using uninstall_test::ListTree;
using uninstall_test::TestDatabase;
using uninstall_test::WriteFile;

// Answers every question as told and keeps what was shown.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  explicit ScriptedMessageBoxes(bool answer) : answer_(answer) {}

  void ShowError(const std::string& caption, const std::string& text) override {
    shown.push_back("error|" + caption + "|" + text);
  }
  void ShowInformation(const std::string& caption, const std::string& text) override {
    shown.push_back("information|" + caption + "|" + text);
  }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    shown.push_back("question|" + caption + "|" + text);
    return answer_;
  }

  std::vector<std::string> shown;

 private:
  bool answer_;
};

const std::string kProduct = "Corvane 1.0";
const std::string kRegistration =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kProduct;

// An installation in a temporary folder: the install folder, the user's
// applications menu and desktop, and the registry stand-in.
class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"corvane", "uninstall", "Int/dsp-mode.txt", "Int/sub0/X.txt",
                             "Int/sub1/X.txt", "Corvane Work Folder/Demos/demo.svoc"}) {
      WriteFile(install_ / file);
    }
    WriteFile(menu_ / "Corvane/corvane.desktop");
    WriteFile(desktop_ / "corvane.desktop");
    registry_.SetValue(kLocalMachine, kRegistration, "DisplayName", kProduct);
  }

  TestDatabase Database() const {
    return {kProduct,
            install_.string(),
            {"corvane", "Int\\dsp-mode.txt", "Int\\sub0\\X.txt", "Int\\sub1\\X.txt",
             "Corvane Work Folder\\Demos\\demo.svoc"},
            "Corvane",
            {(menu_ / "Corvane/corvane.desktop").string(), (desktop_ / "corvane.desktop").string()},
            {}};
  }

  void Remove(const std::optional<std::string>& database_bytes, bool answer = true) {
    ScriptedMessageBoxes messages(answer);
    RemoveInstallation(database_bytes, messages, {menu_, registry_});
    shown_ = messages.shown;
  }

  uninstall_test::TemporaryFolder folder_;
  const fs::path install_ = folder_.path() / "opt/Corvane";
  const fs::path menu_ = folder_.path() / "home/.local/share/applications";
  const fs::path desktop_ = folder_.path() / "home/Desktop";
  RegistryStore registry_{folder_.path() / "home/.config/corvane-registry"};
  std::vector<std::string> shown_;
};

TEST_F(RemovalTest, RemovesEverythingTheDatabaseNames) {
  Remove(Database().Bytes());

  EXPECT_FALSE(fs::exists(install_)) << "files, emptied folders, program and install folder";
  EXPECT_TRUE(fs::exists(install_.parent_path()));
  EXPECT_FALSE(fs::exists(desktop_ / "corvane.desktop"));
  EXPECT_FALSE(fs::exists(menu_ / "Corvane"));
  EXPECT_TRUE(fs::exists(menu_));
  EXPECT_FALSE(registry_.KeyExists(kLocalMachine, kRegistration));
  EXPECT_TRUE(registry_.KeyExists(kLocalMachine,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  EXPECT_EQ(shown_, (std::vector<std::string>{
                        "question|Uninstall Corvane 1.0|This program will remove Corvane 1.0 and "
                        "all of its components from your computer.\nDo you wish to proceed?",
                        "information|Uninstall Complete|Corvane 1.0 has been successfully "
                        "removed from your computer."}));
}

TEST_F(RemovalTest, FoldersGoDeepestFirstAndOnlyWhenEmpty) {
  WriteFile(install_ / "Int/sub1/left by the user.txt");

  Remove(Database().Bytes());

  EXPECT_EQ(ListTree(install_),
            (std::set<std::string>{"Int/", "Int/sub1/", "Int/sub1/left by the user.txt"}))
      << "sub0 went before Int was tried; sub1 and so Int stay";
}

TEST_F(RemovalTest, UsersModelSurvivesAndKeepsTheWorkFolder) {
  WriteFile(install_ / "Corvane Work Folder/my model.svoc", "user's work");

  Remove(Database().Bytes());

  EXPECT_EQ(ListTree(install_),
            (std::set<std::string>{"Corvane Work Folder/", "Corvane Work Folder/my model.svoc"}));
  EXPECT_EQ(uninstall_test::ReadFile(install_ / "Corvane Work Folder/my model.svoc"),
            "user's work");
}

TEST_F(RemovalTest, HelpFileTakesItsIndexAlong) {
  WriteFile(install_ / "Help/Guide.HLP");
  WriteFile(install_ / "Help/Guide.gid");
  WriteFile(install_ / "Help/Other.gid");
  TestDatabase database = Database();
  database.file_entries.push_back("Help\\Guide.HLP");

  Remove(database.Bytes());

  EXPECT_EQ(ListTree(install_), (std::set<std::string>{"Help/", "Help/Other.gid"}));
}

TEST_F(RemovalTest, MenuGroupGoesWithItsParentsWhileTheyEmpty) {
  const struct {
    const char* what;
    std::vector<std::string> setup;  // folders end in "/"
    std::set<std::string> left;
  } cases[] = {
      {"both empty", {"A/B/"}, {}},
      {"B still holds a file", {"A/B/other.desktop"}, {"A/", "A/B/", "A/B/other.desktop"}},
      {"B missing: A is not tried", {"A/"}, {"A/"}},
      {"A holds something else", {"A/B/", "A/other/"}, {"A/", "A/other/"}},
  };
  for (const auto& test : cases) {
    fs::remove_all(menu_);
    for (const std::string& path : test.setup) {
      path.back() == '/' ? (void)fs::create_directories(menu_ / path) : WriteFile(menu_ / path);
    }
    TestDatabase database = Database();
    database.start_menu_group = "A\\B";
    database.shortcut_entries.clear();

    Remove(database.Bytes());

    EXPECT_EQ(ListTree(menu_), test.left) << test.what;
  }
}

TEST_F(RemovalTest, EmptyGroupStillDeletesShortcuts) {
  TestDatabase database = Database();
  database.start_menu_group = "";

  Remove(database.Bytes());

  EXPECT_EQ(ListTree(menu_), (std::set<std::string>{"Corvane/"}));
  EXPECT_FALSE(fs::exists(desktop_ / "corvane.desktop"));
}

TEST_F(RemovalTest, DestroyedDatabaseOrAnswerNoRemovesNothing) {
  const std::string full = Database().Bytes();
  const struct {
    const char* what;
    std::optional<std::string> bytes;
    bool answer;
    std::string first_shown;
  } cases[] = {
      {"missing", std::nullopt, true, "error|ERROR|Database is destroyed !"},
      {"16 bytes", full.substr(0, 16), true, "error|ERROR|Database is destroyed !"},
      {"cut short", full.substr(0, full.size() - 1), true, "error|ERROR|Database is destroyed !"},
      {"answer No", full, false, "question|Uninstall Corvane 1.0|"},
  };
  const std::set<std::string> before = ListTree(folder_.path());
  for (const auto& test : cases) {
    Remove(test.bytes, test.answer);

    EXPECT_EQ(ListTree(folder_.path()), before) << test.what;
    ASSERT_EQ(shown_.size(), 1u) << test.what;
    EXPECT_EQ(shown_[0].rfind(test.first_shown, 0), 0u) << test.what << ": " << shown_[0];
  }
}

TEST_F(RemovalTest, RegistryRecordsRemoveValuesAndKeysOfTypeC) {
  registry_.SetValue(kCurrentUser, "Software\\Corvane\\Settings", "", "default");
  registry_.SetValue(kCurrentUser, "Software\\Corvane\\Settings", "Mode", "1");
  registry_.SetValue(kCurrentUser, "Software\\Corvane", "Path", "/opt/Corvane");
  registry_.SetValue(kCurrentUser, "Software\\Corvane", "Kept", "x");
  registry_.SetValue(kClassesRoot, ".svoc", "", "Corvane.Model");
  TestDatabase database = Database();
  database.registry_records = {
      {'C', kCurrentUser, "Software\\Corvane\\Settings", "\x01"},
      {'V', kCurrentUser, "Software\\Corvane", "Path"},
      {'C', kClassesRoot, ".svoc", "\x01"},
      {'C', kCurrentUser, "Software\\Missing", "x"},
  };

  Remove(database.Bytes());

  EXPECT_FALSE(registry_.KeyExists(kCurrentUser, "Software\\Corvane\\Settings"));
  EXPECT_FALSE(registry_.ValueExists(kCurrentUser, "Software\\Corvane", "Path"));
  EXPECT_TRUE(registry_.ValueExists(kCurrentUser, "Software\\Corvane", "Kept"))
      << "a value record leaves its key and other values";
  EXPECT_FALSE(registry_.KeyExists(kClassesRoot, ".svoc"));
  EXPECT_FALSE(registry_.KeyExists(kLocalMachine, kRegistration));
  EXPECT_EQ(shown_.back().rfind("information|Uninstall Complete|", 0), 0u);
}

TEST_F(RemovalTest, EntriesThatWouldLeaveTheInstallFolderAreSkipped) {
  const fs::path outside = folder_.path() / "outside";
  WriteFile(outside / "secret.txt");
  WriteFile(outside / "linked/victim.txt");
  fs::create_directory_symlink(outside / "linked", install_ / "Int/link");
  TestDatabase database = Database();
  database.file_entries = {"..\\..\\outside\\secret.txt", (outside / "secret.txt").string(),
                           "Int\\..\\..\\..\\outside\\secret.txt", "Int\\link\\victim.txt"};
  database.start_menu_group = "..\\..\\..\\..\\outside\\empty";
  fs::create_directories(outside / "empty");

  Remove(database.Bytes());

  EXPECT_TRUE(fs::exists(outside / "secret.txt"));
  EXPECT_TRUE(fs::exists(outside / "linked/victim.txt"));
  EXPECT_TRUE(fs::exists(outside / "empty"));
}

TEST_F(RemovalTest, RelativeInstallFolderRemovesNoFiles) {
  const fs::path working_folder = fs::current_path();
  fs::current_path(install_.parent_path());
  TestDatabase database = Database();
  database.install_folder = "Corvane";

  Remove(database.Bytes());

  fs::current_path(working_folder);
  EXPECT_TRUE(fs::exists(install_ / "corvane"));
  EXPECT_TRUE(fs::exists(install_ / "uninstall"));
  EXPECT_FALSE(fs::exists(desktop_ / "corvane.desktop")) << "the rest of the removal goes on";
}

}  // namespace
}  // namespace uninstall
