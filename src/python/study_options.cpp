#include "python/study_options.h"

#include <pybind11/pybind11.h>

#include "common/parallel_for.h"
#include "python/python_errors.h"

namespace corvane::python {

namespace fs = std::filesystem;

int Jobs(std::optional<int> jobs) {
  if (!jobs) return ProcessorCount();
  if (*jobs < 1) throw pybind11::value_error("jobs must be at least 1");
  return *jobs;
}

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

void ThrowDescriptionFault(const fs::path& file, const Status& status) {
  if (status.isIoFailure()) throw FileFault(file.string() + ": " + status.reason(), file);
  throw Fault(file.string() + ": " + status.text());
}

}  // namespace corvane::python
