#include "common/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The process id the lock file names, or "?" when it names none yet.
std::string Holder(int fd) {
  char buffer[32] = {};
  const ssize_t count = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text.empty() ? "?" : text;
}

// Whether `fd` is still the file at `path`: a holder that released the
// folder removed its file, and a lock on the removed file would hold nothing.
bool StillThere(int fd, const fs::path& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

Status FolderLock::Take(const fs::path& folder, const std::string& what) {
  const fs::path file = folder / kLockFile;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
      return Status::IoFailure("cannot lock " + folder.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const std::string holder = Holder(fd);
      ::close(fd);
      return Status::Fault("The folder " + folder.string() +
                           " is being written by another program (process " + holder +
                           "); wait for it to end, or choose another folder for " + what);
    }
    if (!StillThere(fd, file)) {
      ::close(fd);
      continue;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      const int error = errno;
      ::close(fd);
      return Status::IoFailure("cannot lock " + folder.string() + ": " + std::strerror(error));
    }
    file_ = file;
    fd_ = fd;
    return Status::Ok();
  }
  return Status::IoFailure("cannot lock " + folder.string() + ": its lock file keeps changing");
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  ::unlink(file_.c_str());  // while held: the next writer finds a new file
  ::close(fd_);
}

}  // namespace corvane
