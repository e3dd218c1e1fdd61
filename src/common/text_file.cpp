#include "common/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <random>
#include <system_error>

namespace corvane {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRandomLength = 6;  // the XXXXXX of mkstemp

Status Failure(const fs::path& path, const std::string& what, int error) {
  return Status::IoFailure(what + " " + path.string() + ": " + std::strerror(error));
}

Status Refusal(const fs::path& path, const std::string& reason) {
  return Status::IoFailure("cannot read " + path.string() + ": " + reason);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The process's file-creation mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

Status ReadOpenFile(int fd, const fs::path& path, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure(path, "cannot read", errno);
  if (S_ISDIR(info.st_mode)) return Failure(path, "cannot read", EISDIR);
  if (!S_ISREG(info.st_mode)) return Refusal(path, "it is not a regular file");
  const std::string tooLarge = "it is larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes) return Refusal(path, tooLarge);
  bytes.clear();
  try {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
      ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return Failure(path, "cannot read", errno);
      if (count == 0) return Status::Ok();
      // A file that grows while it is read is held to the same limit.
      if (bytes.size() + static_cast<std::size_t>(count) > kMaxReadBytes)
        return Refusal(path, tooLarge);
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  } catch (const std::bad_alloc&) {
    return Refusal(path, "not enough memory");
  }
}

std::string RandomName(std::size_t length) {
  static constexpr char kCharacters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
  std::string name;
  for (std::size_t i = 0; i < length; ++i)
    name += kCharacters[pick(generator)];
  return name;
}

// The start of the names of the target's temporary files: ".NAME.tmp-".
std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

// A write holds a lock on its temporary file from its creation to its rename;
// a temporary file of the target that nobody holds was left by a write that
// was killed, and is removed.
void RemoveLeftovers(const fs::path& folder, const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kRandomLength) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// A locked temporary file in the folder: unnamed where the file system allows
// (`path` stays empty), otherwise named from the start.
int OpenTemporary(const fs::path& folder, const fs::path& target, std::string& path) {
  path.clear();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    path = (folder / (TemporaryPrefix(target) + std::string(kRandomLength, 'X'))).string();
    fd = ::mkstemp(path.data());
    if (fd < 0) path.clear();
  }
  if (fd >= 0) ::flock(fd, LOCK_EX);
  return fd;
}

// Gives an unnamed temporary file a name beside its target, so that it can be
// renamed over the target.
bool NameTemporary(int fd, const fs::path& folder, const fs::path& target, std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = (folder / (TemporaryPrefix(target) + RandomName(kRandomLength))).string();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  path.clear();
  return false;
}

}  // namespace

Status ReadFileBytes(const fs::path& path, std::string& bytes) {
  // Not blocking: a FIFO is refused below instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure(path, "cannot open", errno);
  Status status = ReadOpenFile(fd, path, bytes);
  ::close(fd);
  return status;
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes, Durability durability) {
  AtomicFileWriter file(path, durability);
  if (Status status = file.Append(bytes); !status.ok()) return status;
  return file.Commit();
}

AtomicFileWriter::AtomicFileWriter(fs::path path, Durability durability)
    : target_(std::move(path)), durability_(durability) {
  std::error_code error;
  if (fs::symlink_status(target_, error).type() == fs::file_type::symlink) {
    const fs::path resolved = fs::weakly_canonical(target_, error);
    if (error) {
      status_ = Failure(target_, "cannot resolve", error.value());
      return;
    }
    target_ = resolved;
  }
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    status_ = Fail("cannot write", errno);
    return;
  }
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  // Not for one of many files written at once: listing a folder of thousands
  // of files (a sweep's variants) at every write would make writing them
  // quadratic.
  if (durability_ == Durability::kSynced) RemoveLeftovers(folder, target_);
  fd_ = OpenTemporary(folder, target_, temporary_);
  if (fd_ < 0) {
    status_ = Fail("cannot write", errno);
    return;
  }
  const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~ProcessUmask();
  if (::fchmod(fd_, mode) != 0) status_ = Fail("cannot write", errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ < 0) return;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  ::close(fd_);
}

Status AtomicFileWriter::Fail(const std::string& what, int error) {
  status_ = Failure(target_, what, error);
  return status_;
}

Status AtomicFileWriter::Flush() {
  if (status_.ok() && !WriteAll(fd_, buffer_)) return Fail("cannot write", errno);
  buffer_.clear();
  return status_;
}

Status AtomicFileWriter::Append(std::string_view bytes) {
  if (!status_.ok()) return status_;
  constexpr std::size_t kBufferBytes = 1 << 16;
  if (buffer_.size() + bytes.size() > kBufferBytes)
    if (Status status = Flush(); !status.ok()) return status;
  if (bytes.size() >= kBufferBytes) {
    if (!WriteAll(fd_, bytes)) return Fail("cannot write", errno);
  } else {
    buffer_.append(bytes);
  }
  return status_;
}

Status AtomicFileWriter::Commit() {
  if (Status status = Flush(); !status.ok()) return status;
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  const bool done = (durability_ == Durability::kDeferred || ::fsync(fd_) == 0) &&
                    (!temporary_.empty() || NameTemporary(fd_, folder, target_, temporary_)) &&
                    ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!done) return Fail("cannot write", errno);
  temporary_.clear();  // renamed: nothing to remove
  // Closing releases the lock, after the rename: no other write takes the
  // temporary file for a leftover.
  ::close(fd_);
  fd_ = -1;
  return Status::Ok();
}

Status SyncFileSystem(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure(folder, "cannot open", errno);
  const bool synced = ::syncfs(fd) == 0;
  const int error = errno;
  ::close(fd);
  return synced ? Status::Ok() : Failure(folder, "cannot write", error);
}

Status MakeOutputFolder(const fs::path& folder) {
  if (folder.empty()) return Status::Fault("The output folder is an empty name.");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Failure(folder, "cannot make the folder", error.value());
  return CheckFolderWritable(folder);
}

Status CheckFolderWritable(const fs::path& folder) {
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string probe = (where / ".corvane-write-test-XXXXXX").string();
    fd = ::mkstemp(probe.data());
    if (fd < 0) return Failure(where, "cannot write in", errno);
    ::unlink(probe.c_str());
  }
  ::close(fd);
  return Status::Ok();
}

}  // namespace corvane
