#pragma once

// Numbers of many variants kept on disk instead of in memory, so that
// gathering a sweep takes the same memory for a hundred variants as for a
// million: a fixed number of slices (one per column and output time), each
// grown by appending and read back whole, one at a time. The file has no
// name and is gone when the object is.

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "common/status.h"

namespace corvane {

class SliceFile {
 public:
  SliceFile() = default;
  SliceFile(const SliceFile&) = delete;
  SliceFile& operator=(const SliceFile&) = delete;
  ~SliceFile();

  // Makes room for `slices` slices of at most `capacity` numbers each, in
  // the folder for temporary files ($TMPDIR, else /tmp).
  Status Open(std::size_t slices, std::size_t capacity);
  // Adds the numbers to the end of the slice; it holds at most `capacity`.
  Status Append(std::size_t slice, std::span<const double> values);
  // The numbers of the slice, in the order they were appended.
  Status Read(std::size_t slice, std::vector<double>& values) const;

 private:
  Status Failure(const char* what, int error) const;

  int fd_ = -1;
  std::filesystem::path folder_;
  std::size_t capacity_ = 0;
  std::vector<std::size_t> sizes_;
};

}  // namespace corvane
