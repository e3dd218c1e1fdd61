#include "sweep/slice_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// An unnamed file for reading and writing in the folder: O_TMPFILE where the
// file system has it, else a named one removed at once.
int OpenUnnamed(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string path = (folder / "corvane-gather-XXXXXX").string();
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

SliceFile::~SliceFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status SliceFile::Failure(const char* what, int error) const {
  return Status::IoFailure(std::string(what) + " the gathering's temporary file in " +
                           folder_.string() + ": " + std::strerror(error));
}

Status SliceFile::Open(std::size_t slices, std::size_t capacity) {
  std::error_code error;
  folder_ = fs::temp_directory_path(error);
  if (error) folder_ = "/tmp";
  fd_ = OpenUnnamed(folder_);
  if (fd_ < 0) return Failure("cannot create", errno);
  capacity_ = capacity;
  sizes_.assign(slices, 0);
  return Status::Ok();
}

Status SliceFile::Append(std::size_t slice, std::span<const double> values) {
  const auto* bytes = reinterpret_cast<const char*>(values.data());
  std::size_t left = values.size_bytes();
  off_t at = static_cast<off_t>((slice * capacity_ + sizes_[slice]) * sizeof(double));
  while (left > 0) {
    const ssize_t written = ::pwrite(fd_, bytes, left, at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Failure("cannot write", written < 0 ? errno : ENOSPC);
    bytes += written;
    left -= static_cast<std::size_t>(written);
    at += written;
  }
  sizes_[slice] += values.size();
  return Status::Ok();
}

Status SliceFile::Read(std::size_t slice, std::vector<double>& values) const {
  values.resize(sizes_[slice]);
  auto* bytes = reinterpret_cast<char*>(values.data());
  std::size_t left = values.size() * sizeof(double);
  off_t at = static_cast<off_t>(slice * capacity_ * sizeof(double));
  while (left > 0) {
    const ssize_t read = ::pread(fd_, bytes, left, at);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return Failure("cannot read", read < 0 ? errno : EIO);
    bytes += read;
    left -= static_cast<std::size_t>(read);
    at += read;
  }
  return Status::Ok();
}

}  // namespace corvane
