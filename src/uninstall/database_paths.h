#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace uninstall {

// A path as the database writes it, folders divided by "\", in this system's form.
std::filesystem::path FromDatabasePath(std::string_view database_path);

// True when a path relative to some folder stays inside it: not absolute and
// without a ".." part.
bool StaysInsideFolder(const std::filesystem::path& relative_path);

// True when the path's parent folder, with every link followed, lies inside the
// (existing) folder. Guards against removing through a link that leads away.
bool ParentLiesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace uninstall
