/*
 * Tests the recent-file list. PutOnTop puts a path first, drops any entry equal to it when letter
 * case is ignored, and keeps at most ten. ReadRecentFiles and UpdateRecentFiles load and rewrite
 * the list file. They read Latin-1 as well as UTF-8, treat a missing file as an empty list, and
 * fail on a file that can't be read.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace corvane {
namespace {

class RecentFilesTest : public TemporaryFolderTest {};

TEST(RecentFiles, NewestFirstWithoutCaseDuplicatesAndAtMostTen) {
  std::vector<std::string> paths;
  // Eleven paths go in, so the first one, /m/1.svoc, falls off the end.
  for (int n = 1; n <= 11; ++n)
    PutOnTop(paths, "/m/" + std::to_string(n) + ".svoc");
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths.front(), "/m/11.svoc");
  EXPECT_EQ(paths.back(), "/m/2.svoc");  // the oldest was dropped

  // This matches /m/5.svoc when case is ignored: that entry is removed and the new spelling goes
  // on top, keeping the size at ten.
  PutOnTop(paths, "/M/5.SVOC");
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths.front(), "/M/5.SVOC");
  EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                          [](const std::string& p) { return p == "/m/5.svoc"; }),
            0);
  EXPECT_EQ(paths[1], "/m/11.svoc");
}

TEST_F(RecentFilesTest, UpdateWritesTheListBackAndAMissingListIsEmpty) {
  std::filesystem::path file = folder_ / "recent_MDLs.txt";
  std::vector<std::string> paths{"stale"};
  // A missing list file is no error and clears what the vector held.
  ASSERT_TRUE(ReadRecentFiles(file, paths).ok());
  EXPECT_TRUE(paths.empty());

  ASSERT_TRUE(UpdateRecentFiles(file, "/a/Bürö.svoc").ok());
  ASSERT_TRUE(UpdateRecentFiles(file, "/b/second.svoc").ok());
  // Adding the first path again moves it back to the top instead of adding a third entry.
  ASSERT_TRUE(UpdateRecentFiles(file, "/a/Bürö.svoc").ok());
  ASSERT_TRUE(ReadRecentFiles(file, paths).ok());
  EXPECT_EQ(paths, (std::vector<std::string>{"/a/Bürö.svoc", "/b/second.svoc"}));

  // A list written elsewhere in Latin-1 with CR LF lines reads as well.
  Write("latin1.txt", "/c/caf\xE9.svoc\r\n/d/x.svoc\r\n");
  ASSERT_TRUE(ReadRecentFiles(folder_ / "latin1.txt", paths).ok());
  // The Latin-1 byte is read back as UTF-8, and the CR before each LF is dropped.
  EXPECT_EQ(paths, (std::vector<std::string>{"/c/café.svoc", "/d/x.svoc"}));
}

TEST_F(RecentFilesTest, AnUnreadableListIsAFailure) {
  // A folder in place of the list file makes reading an IO failure and updating fail too.
  std::filesystem::create_directories(folder_ / "recent_MDLs.txt");
  std::vector<std::string> paths;
  EXPECT_TRUE(ReadRecentFiles(folder_ / "recent_MDLs.txt", paths).isIoFailure());
  EXPECT_FALSE(UpdateRecentFiles(folder_ / "recent_MDLs.txt", "/x.svoc").ok());
}

}  // namespace
}  // namespace corvane
