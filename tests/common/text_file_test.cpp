/*
 * Tests file reading and whole-file replacement: WriteFileAtomically and AtomicFileWriter must
 * leave either the old or the new content, never a partial file or a stray temporary file, while
 * ReadFileBytes refuses anything but a regular file of bounded size. Each test works in its own
 * emptied folder under the temporary directory, and many checks count that folder's entries to
 * prove nothing was left behind. Child processes, forked here or run through RunInChild, are
 * killed or limited in mid-write to test what survives.
 */
#include "common/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/child_process.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs and tests apart; remove_all clears what an earlier
    // run may have left.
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
    // Counts every entry, hidden temporary files included; directory_iterator skips only the . and
    // .. entries.
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(TextFileTest, WritesAndReplacesWithoutLeavingTemporaryFiles) {
  fs::path file = folder_ / "a model.svoc";
  ASSERT_TRUE(WriteFileAtomically(file, "first\r\n").ok());
  // The embedded NUL and explicit length 8 check that bytes are written raw, not cut at the NUL.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0x", 8)).ok());
  EXPECT_EQ(Read(file), std::string("second\0x", 8));
  EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldFileAndReportsAnIoFailure) {
  fs::path target = folder_ / "occupied";
  // A file cannot replace a folder, so the write must fail and leave the folder as it was.
  fs::create_directories(target / "inside");  // a folder where the file should go
  Status status = WriteFileAtomically(target, "data");
  EXPECT_TRUE(status.isIoFailure());
  EXPECT_EQ(status.text(), "File I/O error.");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(EntriesInFolder(), 1);

  EXPECT_TRUE(WriteFileAtomically(folder_ / "missing" / "x.svoc", "data").isIoFailure());
}

// A file written in parts (some larger than the writer's buffer) is whole
// only after Commit; a writer dropped before it leaves the old file and no
// temporary file.
TEST_F(TextFileTest, AFileWrittenInPartsShowsOnlyWhenCommitted) {
  const fs::path file = folder_ / "jobs.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old").ok());
  const std::string large(200000, 'x');
  {
    // Destroyed at the closing brace without Commit, so none of its parts may reach the file.
    AtomicFileWriter dropped(file);
    ASSERT_TRUE(dropped.Append("new ").ok());
    ASSERT_TRUE(dropped.Append(large).ok());
  }
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(EntriesInFolder(), 1);

  // kDeferred changes only durability; the new content must still appear whole, and only at
  // Commit.
  AtomicFileWriter writer(file, Durability::kDeferred);
  for (const std::string& part : {std::string("a,"), large, std::string("b\n")})
    ASSERT_TRUE(writer.Append(part).ok());
  EXPECT_EQ(Read(file), "old");
  ASSERT_TRUE(writer.Commit().ok());
  EXPECT_EQ(Read(file), "a," + large + "b\n");
  EXPECT_EQ(EntriesInFolder(), 1);

  // The failure shows at the first Append and again at Commit, so checking Commit alone still
  // catches it.
  AtomicFileWriter nowhere(folder_ / "missing" / "x.txt");
  EXPECT_TRUE(nowhere.Append("data").isIoFailure());
  EXPECT_TRUE(nowhere.Commit().isIoFailure());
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

TEST_F(TextFileTest, RefusesAnythingButARegularFileOfReasonableSize) {
  const fs::path fifo = folder_ / "model.svoc";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = folder_ / "large.svoc";
  std::ofstream(large).put('S');
  // One byte past kMaxReadBytes, which the expected reason text ties to 256 MiB.
  fs::resize_file(large, kMaxReadBytes + 1);  // sparse: no disk used
  const std::pair<fs::path, const char*> cases[] = {
      {fifo, "not a regular file"},  // refused at once, not waited on for a writer
      {"/dev/zero", "not a regular file"},
      {large, "larger than 256 MiB"},
  };
  // Each refusal is an I/O failure whose detail names both the path and the reason.
  for (const auto& [path, reason] : cases) {
    std::string bytes;
    Status status = ReadFileBytes(path, bytes);
    EXPECT_TRUE(status.isIoFailure()) << path;
    EXPECT_NE(status.detail().find(path.string()), std::string::npos) << status.detail();
    EXPECT_NE(status.detail().find(reason), std::string::npos) << status.detail();
  }
}

// Whether the folder's file system gives unnamed temporary files.
bool HasUnnamedTemporaryFiles(const fs::path& folder) {
  // O_TMPFILE opens a file with no name in the folder; where the kernel or file system lacks it,
  // open fails.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TEST_F(TextFileTest, AWriteKilledAtRandomMomentsLeavesTheTargetWhole) {
  const fs::path target = folder_ / "big.svoc";
  // 2 MiB of 'a' and 3 MiB of 'b': large enough for kills to land mid-write, and told apart by
  // size and letter.
  const std::string first(2 << 20, 'a'), second(3 << 20, 'b');
  ASSERT_TRUE(WriteFileAtomically(target, first).ok());
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
  for (int kill = 0; kill < 30; ++kill) {
    const pid_t child = ::fork();
    // The child alternates the two contents without end until the parent kills it.
    if (child == 0)
      for (int i = 0;; ++i)  // killed while it writes: what a write returns is never seen
        static_cast<void>(WriteFileAtomically(target, i % 2 ? first : second));
    ::usleep(delay(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string bytes = Read(target);
    EXPECT_TRUE(bytes == first || bytes == second) << "kill " << kill << ": " << bytes.size();
  }
  // A kill between naming and renaming can leave a temporary file; the next
  // write of the target removes it.
  ASSERT_TRUE(WriteFileAtomically(target, first).ok());
  EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(TextFileTest, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
  const fs::path target = folder_ / "m.svoc";
  ASSERT_TRUE(WriteFileAtomically(target, "old").ok());
  const std::string bytes(1 << 20, 'x');
  auto write = [&] { return WriteFileAtomically(target, bytes).text(); };

  // A write past the limit fails and says so.
  ChildResult failed = RunInChild(write, {.fileSizeLimit = 4096, .ignoreFileSizeSignal = true});
  EXPECT_EQ(failed.output, "File I/O error.");
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(EntriesInFolder(), 1);

  // Killed by the limit in the middle of writing: the unnamed temporary file
  // goes with the process.
  ChildResult killed = RunInChild(write, {.fileSizeLimit = 4096});
  // Without ignoring it, the limit raises SIGXFSZ, which kills the child during the write.
  EXPECT_EQ(killed.signal, SIGXFSZ);
  EXPECT_EQ(Read(target), "old");
  // A named temporary file can outlive the kill, so the count is checked only where unnamed ones
  // exist.
  if (HasUnnamedTemporaryFiles(folder_)) {
    EXPECT_EQ(EntriesInFolder(), 1);
  }
}

TEST_F(TextFileTest, TheNextWriteRemovesTemporaryFilesThatNoWriteHolds) {
  const fs::path target = folder_ / "m.svoc";
  auto create = [&](const std::string& name) {
    std::ofstream(folder_ / name) << "partial";
    return folder_ / name;
  };
  // Both names follow the target's temporary pattern; notOurs below differs only in its suffix and
  // must be kept.
  const fs::path leftover = create(".m.svoc.tmp-Ab12Cd");
  const fs::path inProgress = create(".m.svoc.tmp-Ef34Gh");
  const int held = ::open(inProgress.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a write in progress holds it
  const fs::path otherTarget = create(".n.svoc.tmp-Ab12Cd");
  const fs::path notOurs = create(".m.svoc.tmp-notes.txt");

  ASSERT_TRUE(WriteFileAtomically(target, "new").ok());
  ::close(held);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(inProgress));
  EXPECT_TRUE(fs::exists(otherTarget));
  EXPECT_TRUE(fs::exists(notOurs));
  EXPECT_EQ(Read(target), "new");
}

// One of many files written at once: as whole as any write, made durable by
// syncing its file system afterwards.
TEST_F(TextFileTest, ADeferredWriteReplacesTheFileWholeAndItsFileSystemSyncs) {
  const fs::path target = folder_ / "0001.csv";
  ASSERT_TRUE(WriteFileAtomically(target, "old").ok());
  // Deferred durability still replaces the file whole; syncing is left to SyncFileSystem.
  ASSERT_TRUE(WriteFileAtomically(target, "new", Durability::kDeferred).ok());
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(EntriesInFolder(), 1);
  EXPECT_TRUE(SyncFileSystem(folder_).ok());
  EXPECT_TRUE(SyncFileSystem(folder_ / "missing").isIoFailure());
}

TEST_F(TextFileTest, AFolderIsTestedForWritingByWriting) {
  EXPECT_TRUE(CheckFolderWritable(folder_).ok());
  EXPECT_EQ(EntriesInFolder(), 0);
  EXPECT_TRUE(CheckFolderWritable(folder_ / "missing").isIoFailure());

  const fs::path readOnly = folder_ / "read-only";
  fs::create_directory(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  ChildResult result =
      RunInChild([&] { return CheckFolderWritable(readOnly).detail(); }, {.unprivileged = true});
  EXPECT_NE(result.output.find(readOnly.string()), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Permission denied"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace corvane
