#include "cli/folder_option.h"

namespace corvane::cli {

CLI::Validator FolderName() {
  return CLI::Validator(
      [](const std::string& name) {
        return name.empty() ? std::string("an empty folder name") : "";
      },
      "FOLDER");
}

std::filesystem::path GivenFolder(const std::string& given) {
  std::filesystem::path folder = std::filesystem::absolute(given).lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace corvane::cli
