#pragma once

// A folder taken by one writer at a time: a lock file (".corvane.lock") that
// holds the writer's process id under an advisory lock. A second writer, in
// this process or another, is refused with the holder's id; a lock left by a
// process that ended (killed, crashed) is free again, for the lock goes with
// the process.

#include <filesystem>

#include "common/status.h"

namespace corvane {

inline constexpr const char* kLockFile = ".corvane.lock";

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();  // releases the folder
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder (which must exist) for `what` ("a fit"); a fault naming
  // the holder when another writer has it.
  Status Take(const std::filesystem::path& folder, const std::string& what);

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace corvane
