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

namespace {

// The folders' paths alone; nothing is created.
Folders LayOut(const fs::path& programFolder, bool programFolderWritable,
               const fs::path& userData) {
  Folders folders;
  folders.program = programFolder;
  folders.system = programFolder / kSystemFolderName;
  folders.demos = programFolder / kWorkFolderName / kDemoFolderName;
  folders.settings = programFolderWritable ? folders.system : userData;
  folders.work = (programFolderWritable ? programFolder : userData) / kWorkFolderName;
  return folders;
}

// Creates the user's work folder and seeds the display mode, when the user's
// files live apart from the program.
Status PrepareUserFolders(const Folders& folders) {
  if (folders.settings == folders.system) return Status::Ok();
  std::error_code error;
  fs::create_directories(folders.work, error);
  if (error)
    return Status::IoFailure("cannot create " + folders.work.string() + ": " + error.message());
  // Seed the display mode from the shipped copy; the recent-files list starts empty.
  if (!fs::exists(folders.displayModeFile()))
    fs::copy_file(folders.system / kDisplayModeFile, folders.displayModeFile(), error);
  return Status::Ok();
}

}  // namespace

fs::path Folders::displayModeFileToRead() const {
  std::error_code error;
  return fs::exists(displayModeFile(), error) ? displayModeFile() : system / kDisplayModeFile;
}

Status ResolveFolders(const fs::path& programFolder, bool programFolderWritable,
                      const fs::path& userData, Folders& folders) {
  folders = LayOut(programFolder, programFolderWritable, userData);
  return PrepareUserFolders(folders);
}

Folders LocateFolders(const fs::path& executableFolder, const fs::path& userData) {
  if (fs::is_directory(executableFolder / kSystemFolderName))
    return LayOut(executableFolder, IsWritableFolder(executableFolder), userData);
  fs::path installation = executableFolder.parent_path() / kInstalledDataFolder;
  Folders folders = LayOut(installation, false, userData);
  folders.demos = installation / kDemoFolderName;
  return folders;
}

Status FindFolders(const fs::path& executableFolder, const fs::path& userData, Folders& folders) {
  folders = LocateFolders(executableFolder, userData);
  return PrepareUserFolders(folders);
}

}  // namespace corvane
