#include "shell/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace corvane {
namespace fs = std::filesystem;

fs::path Folders::labelSet(int displayMode) const {
  return system / ("sub" + std::to_string(displayMode));
}

fs::path ExecutableFolder() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : executable.parent_path();
}

fs::path UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) return fs::path(dataHome) / "Corvane";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "Corvane";
}

bool IsWritableFolder(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

Status ResolveFolders(const fs::path& programFolder, bool programFolderWritable,
                      const fs::path& userData, Folders& folders) {
  folders.program = programFolder;
  folders.system = programFolder / kSystemFolderName;
  folders.demos = programFolder / kWorkFolderName / kDemoFolderName;
  if (programFolderWritable) {
    folders.settings = folders.system;
    folders.work = programFolder / kWorkFolderName;
    return Status::Ok();
  }
  folders.settings = userData;
  folders.work = userData / kWorkFolderName;
  std::error_code error;
  fs::create_directories(folders.work, error);
  if (error)
    return Status::IoFailure("cannot create " + folders.work.string() + ": " + error.message());
  // Seed the display mode from the shipped copy; the recent-files list starts empty.
  if (!fs::exists(folders.displayModeFile()))
    fs::copy_file(folders.system / kDisplayModeFile, folders.displayModeFile(), error);
  return Status::Ok();
}

Status FindFolders(const fs::path& executableFolder, const fs::path& userData, Folders& folders) {
  if (fs::is_directory(executableFolder / kSystemFolderName))
    return ResolveFolders(executableFolder, IsWritableFolder(executableFolder), userData, folders);
  fs::path installation = executableFolder.parent_path() / kInstalledDataFolder;
  Status status = ResolveFolders(installation, false, userData, folders);
  folders.demos = installation / kDemoFolderName;
  return status;
}

}  // namespace corvane
