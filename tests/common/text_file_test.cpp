#include "common/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace corvane {
namespace {
namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("corvane-text-file-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Read(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes).ok());
    return bytes;
  }
  int EntriesInFolder() {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(TextFileTest, WritesAndReplacesWithoutLeavingTemporaryFiles) {
  fs::path file = folder_ / "a model.svoc";
  ASSERT_TRUE(WriteFileAtomically(file, "first\r\n").ok());
  ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0x", 8)).ok());
  EXPECT_EQ(Read(file), std::string("second\0x", 8));
  EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldFileAndReportsAnIoFailure) {
  fs::path target = folder_ / "occupied";
  fs::create_directories(target / "inside");  // a folder where the file should go
  Status status = WriteFileAtomically(target, "data");
  EXPECT_TRUE(status.isIoFailure());
  EXPECT_EQ(status.text(), "File I/O error.");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(EntriesInFolder(), 1);

  EXPECT_TRUE(WriteFileAtomically(folder_ / "missing" / "x.svoc", "data").isIoFailure());
}

TEST_F(TextFileTest, KeepsPermissionsAndFollowsSymbolicLinks) {
  fs::path real = folder_ / "real.txt";
  ASSERT_TRUE(WriteFileAtomically(real, "old").ok());
  ::chmod(real.c_str(), 0640);
  fs::create_symlink(real, folder_ / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(folder_ / "link.txt", "new").ok());
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(Read(real), "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextFileTest, ReadingAFolderOrAMissingFileIsAnIoFailure) {
  std::string bytes;
  Status folder = ReadFileBytes(folder_, bytes);
  EXPECT_TRUE(folder.isIoFailure());
  EXPECT_NE(folder.detail().find(folder_.string()), std::string::npos);
  EXPECT_TRUE(ReadFileBytes(folder_ / "nothing.svoc", bytes).isIoFailure());
}

}  // namespace
}  // namespace corvane
