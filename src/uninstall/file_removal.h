#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace uninstall {

// Removal of the installed files and folders. Every single deletion that fails
// (not found, not empty, no permission) is skipped silently.

// Deletes each file entry below the install folder, with the ".gid" file that
// belongs to a ".hlp" file, and removes the entry's folders, deepest first,
// when they are empty. Entries that would leave the install folder are skipped.
void RemoveFileEntries(const std::filesystem::path& install_folder,
                       const std::vector<std::string>& file_entries);

// Deletes the uninstall program in the install folder, then the install folder
// itself when it is empty.
void RemoveProgramAndInstallFolder(const std::filesystem::path& install_folder);

// Deletes every shortcut entry; entries that are not absolute paths are skipped.
void RemoveShortcuts(const std::vector<std::string>& shortcut_entries);

// Removes the group folder in the applications menu, then its parents up to the
// group's first folder, stopping at the first one that cannot be removed.
void RemoveMenuGroup(const std::filesystem::path& applications_menu,
                     const std::string& start_menu_group);

// The name of the uninstall program in the install folder and of its temporary copy.
inline constexpr const char* kProgramFileName = "uninstall";

}  // namespace uninstall
