#include "file_removal.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "database_paths.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// Deletes a file (never a folder); true when it is gone now.
bool DeleteFile(const fs::path& file) {
  return unlink(file.c_str()) == 0;
}

// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const fs::path& folder) {
  return rmdir(folder.c_str()) == 0;
}

// The help system leaves a ".gid" file beside a ".hlp" file. File names compare
// without regard to letter case there, so every spelling of it is deleted.
void DeleteHelpIndexOf(const fs::path& help_file) {
  const std::string name = help_file.filename().string();
  if (name.size() < 4 || !EqualIgnoringCase(name.substr(name.size() - 4), ".hlp")) return;
  const std::string index_name = name.substr(0, name.size() - 4) + ".gid";
  std::error_code error;
  for (fs::directory_iterator it(help_file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    if (EqualIgnoringCase(it->path().filename().string(), index_name)) DeleteFile(it->path());
  }
}

// For each "/" in the entry, from the last to the first, removes the folder
// named by the path before it, so the deepest folder goes first.
void RemoveEntryFolders(const fs::path& install_folder, const std::string& entry) {
  for (std::size_t slash = entry.rfind('/'); slash != std::string::npos;
       slash = slash == 0 ? std::string::npos : entry.rfind('/', slash - 1)) {
    const fs::path folder = install_folder / entry.substr(0, slash);
    if (ParentLiesInside(folder, install_folder)) RemoveEmptyFolder(folder);
  }
}

}  // namespace

void RemoveFileEntries(const fs::path& install_folder,
                       const std::vector<std::string>& file_entries) {
  if (!install_folder.is_absolute()) return;
  for (const std::string& database_entry : file_entries) {
    const fs::path entry = FromDatabasePath(database_entry);
    if (!StaysInsideFolder(entry)) continue;
    const fs::path file = install_folder / entry;
    if (!ParentLiesInside(file, install_folder)) continue;
    DeleteFile(file);
    DeleteHelpIndexOf(file);
    RemoveEntryFolders(install_folder, entry.string());
  }
}

void RemoveProgramAndInstallFolder(const fs::path& install_folder) {
  if (!install_folder.is_absolute()) return;
  DeleteFile(install_folder / kProgramFileName);
  RemoveEmptyFolder(install_folder);
}

void RemoveShortcuts(const std::vector<std::string>& shortcut_entries) {
  for (const std::string& database_entry : shortcut_entries) {
    const fs::path shortcut = FromDatabasePath(database_entry);
    if (shortcut.is_absolute()) DeleteFile(shortcut);
  }
}

void RemoveMenuGroup(const fs::path& applications_menu, const std::string& start_menu_group) {
  const fs::path group = FromDatabasePath(start_menu_group);
  if (applications_menu.empty() || !StaysInsideFolder(group)) return;
  std::string remaining = group.string();
  while (true) {
    const fs::path folder = applications_menu / remaining;
    if (!ParentLiesInside(folder, applications_menu) || !RemoveEmptyFolder(folder)) return;
    const std::size_t slash = remaining.rfind('/');
    if (slash == std::string::npos) return;
    remaining.resize(slash);
  }
}

}  // namespace uninstall
