#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace corvane {
namespace fs = std::filesystem;

namespace {

Status Failure(const fs::path& path, const std::string& what, int error) {
  return Status::IoFailure(what + " " + path.string() + ": " + std::strerror(error));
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

}  // namespace

Status ReadFileBytes(const fs::path& path, std::string& bytes) {
  std::error_code error;
  if (fs::is_directory(path, error)) return Failure(path, "cannot read", EISDIR);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure(path, "cannot open", errno ? errno : ENOENT);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Failure(path, "cannot read", EIO);
  return Status::Ok();
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  fs::path target = path;
  if (fs::symlink_status(path, error).type() == fs::file_type::symlink) {
    target = fs::weakly_canonical(path, error);
    if (error) return Failure(path, "cannot resolve", error.value());
  }

  struct stat existing {};
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && ::access(target.c_str(), W_OK) != 0) return Failure(target, "cannot write", errno);

  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Failure(target, "cannot write", errno);

  mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~ProcessUmask();
  bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int writeError = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) == 0) return Status::Ok();
  if (written) writeError = errno;
  ::unlink(temporary.c_str());
  return Failure(target, "cannot write", writeError);
}

}  // namespace corvane
