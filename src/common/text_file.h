#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/status.h"

namespace corvane {

// The largest file the program reads: far above any model, far below what
// would exhaust memory.
inline constexpr std::uintmax_t kMaxReadBytes = 256u << 20;

// Reads a whole regular file as bytes. A missing file, a folder, anything that
// is not a regular file (a FIFO, a device), a file larger than kMaxReadBytes
// or a read error is an I/O failure whose detail names the file and the
// reason. A FIFO is refused without waiting for a writer.
Status ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a temporary file in the target's folder and renames it over
// the target, so that a failed write leaves any existing file as it was. An
// existing target keeps its permissions; a symbolic link is followed. The
// temporary file has no name while it is written (where the file system
// allows), so a write that is killed leaves nothing behind; a named temporary
// file that an earlier, killed write left is removed by the next write of the
// same target.
//
// `Durability::kDeferred` is for many files written at once: it leaves out the
// wait for the bytes to reach the disk before the rename (SyncFileSystem after
// the last of them makes them durable together) and the look for leftovers.
enum class Durability { kSynced, kDeferred };
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           Durability durability = Durability::kSynced);

// A file written in parts and put in place as WriteFileAtomically puts a
// whole one: nothing of it shows under its name before Commit, and a writer
// destroyed without Commit (a fault, a stop) leaves any existing file as it
// was. For files too large to hold in memory at once. The first failure is
// kept and given again by every later call.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path path,
                            Durability durability = Durability::kSynced);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Status Append(std::string_view bytes);
  Status Commit();

 private:
  Status Flush();
  Status Fail(const std::string& what, int error);

  std::filesystem::path target_;
  Durability durability_;
  int fd_ = -1;
  std::string temporary_;  // the temporary file's name; empty while it has none
  std::string buffer_;
  Status status_ = Status::Ok();
};

// Makes every write on the file system that holds `folder` durable.
Status SyncFileSystem(const std::filesystem::path& folder);

// "OK" when a file can be created in the folder (tried, not guessed from
// permissions); otherwise an I/O failure naming the folder and the reason.
// Lets a long run find out before it starts that its results could not be kept.
Status CheckFolderWritable(const std::filesystem::path& folder);

// The folder a command writes its results into, made with its parents when
// missing, and tested for writing: the same for every command, and before any
// work is done. An empty name is refused.
Status MakeOutputFolder(const std::filesystem::path& folder);

}  // namespace corvane
