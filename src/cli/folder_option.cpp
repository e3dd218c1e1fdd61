#include "cli/sweep_folder.h"

namespace corvane::cli {

std::filesystem::path SweepFolder(const std::string& given) {
  std::filesystem::path folder = std::filesystem::absolute(given).lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace corvane::cli
