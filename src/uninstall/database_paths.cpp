#include "database_paths.h"

#include <algorithm>
#include <system_error>

namespace uninstall {

namespace fs = std::filesystem;

fs::path FromDatabasePath(std::string_view database_path) {
  std::string path(database_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool StaysInsideFolder(const fs::path& relative_path) {
  if (relative_path.empty() || relative_path.has_root_path()) return false;
  return std::none_of(relative_path.begin(), relative_path.end(),
                      [](const fs::path& part) { return part == ".."; });
}

bool ParentLiesInside(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path real_folder = fs::canonical(folder, error);
  if (error) return false;
  const fs::path real_parent = fs::weakly_canonical(path.parent_path(), error);
  if (error) return false;
  const auto [folder_end, parent_position] =
      std::mismatch(real_folder.begin(), real_folder.end(), real_parent.begin(), real_parent.end());
  return folder_end == real_folder.end();
}

}  // namespace uninstall
