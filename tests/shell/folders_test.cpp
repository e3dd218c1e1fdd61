/*
 * Tests how Folders are resolved. When the program folder is writable, everything stays inside it.
 * When it is not, or when the executable runs from an installed layout under usr, the settings and
 * the work folder go to a per-user data folder, while system files and demos are still read in
 * place. ResolveFolders and FindFolders may create the user folders and copy the shipped display
 * mode there, while LocateFolders only computes paths. Also covered are the display-mode file
 * format and the superscript removal used for captions.
 */
#include "shell/folders.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "shell/display_mode.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

class FoldersTest : public TemporaryFolderTest {};

// In the writable case the settings files live in int, label sets are int/subN, and the user
// folder is never created.
TEST_F(FoldersTest, WritableProgramFolderHoldsEverything) {
  Folders folders;
  ASSERT_TRUE(ResolveFolders(folder_, true, folder_ / "user", folders).ok());
  EXPECT_EQ(folders.system, folder_ / "int");
  EXPECT_EQ(folders.labelSet(1), folder_ / "int" / "sub1");
  EXPECT_EQ(folders.displayModeFile(), folder_ / "int" / "dsp-mode.txt");
  EXPECT_EQ(folders.recentFilesFile(), folder_ / "int" / "recent_MDLs.txt");
  EXPECT_EQ(folders.newModelPath(), folder_ / "Corvane Work Folder" / "model-1.svoc");
  EXPECT_EQ(folders.demos, folder_ / "Corvane Work Folder" / "Demos");
  EXPECT_FALSE(fs::exists(folder_ / "user"));
}

// The work folder is created under the user folder, and the shipped display mode is copied there
// on the first start.
TEST_F(FoldersTest, ReadOnlyProgramFolderWritesToTheUserDataFolder) {
  Write("int/dsp-mode.txt", "1\r\n");
  fs::path user = folder_ / "home" / "Corvane";
  Folders folders;
  ASSERT_TRUE(ResolveFolders(folder_, false, user, folders).ok());
  EXPECT_EQ(folders.system, folder_ / "int");  // system files are still read in place
  EXPECT_EQ(folders.demos, folder_ / "Corvane Work Folder" / "Demos");
  EXPECT_EQ(folders.work, user / "Corvane Work Folder");
  EXPECT_TRUE(fs::is_directory(folders.work));
  int mode = -1;
  ASSERT_TRUE(ReadDisplayMode(folders.displayModeFile(), mode).ok());
  // The value 1 is the shipped mode, read here from the user's copy.
  EXPECT_EQ(mode, 1);

  // A second start keeps the user's own setting.
  ASSERT_TRUE(WriteDisplayMode(folders.displayModeFile(), 0).ok());
  // A second start must not copy the shipped file over the user's 0.
  ASSERT_TRUE(ResolveFolders(folder_, false, user, folders).ok());
  ASSERT_TRUE(ReadDisplayMode(folders.displayModeFile(), mode).ok());
  EXPECT_EQ(mode, 0);
}

// A folder listing with sizes, to show that a start wrote nothing there.
std::string Listing(const fs::path& folder) {
  // Files carry their sizes and folders end in a slash, so two equal listings mean nothing was
  // added, removed or resized.
  std::string listing;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    listing += entry.path().string() + (entry.is_regular_file()
                                            ? " " + std::to_string(entry.file_size()) + "\n"
                                            : "/\n");
  return listing;
}

// An executable folder that holds int itself runs in place, with int also used as the settings
// folder.
TEST_F(FoldersTest, ExecutableBesideTheSystemFolderRunsInPlace) {
  Write("int/dsp-mode.txt", "0\r\n");
  Folders folders;
  ASSERT_TRUE(FindFolders(folder_, folder_ / "user", folders).ok());
  EXPECT_EQ(folders.system, folder_ / "int");
  EXPECT_EQ(folders.settings, folder_ / "int");
  EXPECT_EQ(folders.demos, folder_ / "Corvane Work Folder" / "Demos");
}

// From usr/bin the program folder is found under usr/share. Settings and work go to the user
// folder, and the display mode is copied there, all without touching anything under usr.
TEST_F(FoldersTest, InstalledCopyReadsFromShareAndWritesOnlyToTheUserDataFolder) {
  Write("usr/share/corvane/int/dsp-mode.txt", "1\r\n");
  Write("usr/share/corvane/Demos/a.svoc", "demo");
  fs::create_directories(folder_ / "usr" / "bin");
  const std::string installed = Listing(folder_ / "usr");
  fs::path user = folder_ / "home" / "Corvane";

  // The installation is writable here, as it is for root: it is still left alone.
  Folders folders;
  ASSERT_TRUE(FindFolders(folder_ / "usr" / "bin", user, folders).ok());
  EXPECT_EQ(folders.program, folder_ / "usr" / "share" / "corvane");
  EXPECT_EQ(folders.system, folder_ / "usr" / "share" / "corvane" / "int");
  EXPECT_EQ(folders.labelSet(0), folders.system / "sub0");
  EXPECT_EQ(folders.demos, folder_ / "usr" / "share" / "corvane" / "Demos");
  EXPECT_EQ(folders.settings, user);
  EXPECT_EQ(folders.work, user / "Corvane Work Folder");
  int mode = -1;
  ASSERT_TRUE(ReadDisplayMode(folders.displayModeFile(), mode).ok());
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(Listing(folder_ / "usr"), installed);
}

TEST_F(FoldersTest, LocatingCreatesNothingAndReadsTheShippedDisplayModeUntilTheUserHasOne) {
  Write("usr/share/corvane/int/dsp-mode.txt", "1\r\n");
  fs::create_directories(folder_ / "usr" / "bin");
  // A home that cannot be created, not even by root: a regular file is in its way.
  fs::path user = Write("home", "a file") / "Corvane";
  Folders folders = LocateFolders(folder_ / "usr" / "bin", user);
  // With no user copy yet, the shipped display-mode file is the one to read.
  EXPECT_EQ(folders.displayModeFileToRead(), folder_ / "usr/share/corvane/int/dsp-mode.txt");
  // FindFolders fails because it has to create the user folder.
  EXPECT_FALSE(FindFolders(folder_ / "usr" / "bin", user, folders).ok());

  user = folder_ / "user";
  Write("user/dsp-mode.txt", "0\r\n");
  folders = LocateFolders(folder_ / "usr" / "bin", user);
  EXPECT_EQ(folders.displayModeFileToRead(), user / "dsp-mode.txt");
  // LocateFolders reads the user's own file once it exists, yet still creates no work folder.
  EXPECT_FALSE(fs::exists(folders.work));
}

// The environment is process-wide, so the variable is unset again before the default under the
// home folder is checked.
TEST_F(FoldersTest, UserDataFolderFollowsXdgDataHome) {
  ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  EXPECT_EQ(UserDataFolder(), folder_ / "Corvane");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(UserDataFolder().string().ends_with(".local/share/Corvane"));
}

TEST(DisplayMode, SuperscriptRemovalReplacesOnlyTheFirstOfEach) {
  // Only the first of each superscript is replaced, so the second ² in "m² per m²" stays.
  EXPECT_EQ(RemoveSuperscripts("Area (m²), volume (m³)"), "Area (m2), volume (m3)");
  EXPECT_EQ(RemoveSuperscripts("m² per m²"), "m2 per m²");
  EXPECT_EQ(RemoveSuperscripts("no units"), "no units");
  EXPECT_EQ(RoomVolumeCaption(0), "Room volume (m³)");
  // Mode 0 captions keep superscripts and mode 1 captions use plain digits.
  EXPECT_EQ(AirConcentrationUnitCaption(1), "(ug/m3)");
}

class DisplayModeFile : public TemporaryFolderTest {};

// Only the first line is read as an integer and later lines are ignored. A missing file fails with
// its name in the text.
TEST_F(DisplayModeFile, ReadsTheFirstLineAsAnInteger) {
  int mode = -1;
  ASSERT_TRUE(ReadDisplayMode(Write("a.txt", "1\r\nignored\r\n"), mode).ok());
  EXPECT_EQ(mode, 1);
  EXPECT_FALSE(ReadDisplayMode(Write("b.txt", "one\r\n"), mode).ok());
  EXPECT_FALSE(ReadDisplayMode(Write("c.txt", ""), mode).ok());
  Status missing = ReadDisplayMode(folder_ / "missing.txt", mode);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.text().find("missing.txt"), std::string::npos);
  // None of the failed reads changed the value read first.
  EXPECT_EQ(mode, 1);

  ASSERT_TRUE(WriteDisplayMode(folder_ / "a.txt", 0).ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder_ / "a.txt", bytes).ok());
  // The mode is written as a single line ending in CR LF.
  EXPECT_EQ(bytes, "0\r\n");
}

}  // namespace
}  // namespace corvane
