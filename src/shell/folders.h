#pragma once

#include <filesystem>
#include <string>

#include "common/status.h"

namespace corvane {

inline constexpr const char* kSystemFolderName = "int";
inline constexpr const char* kWorkFolderName = "Corvane Work Folder";
inline constexpr const char* kDemoFolderName = "Demos";
inline constexpr const char* kDisplayModeFile = "dsp-mode.txt";
inline constexpr const char* kRecentFilesFile = "recent_MDLs.txt";
inline constexpr const char* kWindowLayoutFile = "window.ini";
inline constexpr const char* kTemplateModelFile = "model-0.svoc";
inline constexpr const char* kNewModelFile = "model-1.svoc";
// Where an installed copy keeps its shared files, relative to the prefix.
inline constexpr const char* kInstalledDataFolder = "share/corvane";

// The folders the program reads from and writes to.
//
// The program folder holds the executables, the system folder "int" (row
// labels, template, help) and the work folder with its demonstration models.
// When the program folder cannot be written (an installed copy), the two files
// the program writes (the display mode, the recent-files list, the window's layout) and the work
// folder live in the user's data folder instead, seeded from the shipped copies.
struct Folders {
  std::filesystem::path program;   // folder of the running executable
  std::filesystem::path system;    // program / "int": read-only system files
  std::filesystem::path settings;  // dsp-mode.txt, recent_MDLs.txt and window.ini
  std::filesystem::path work;      // the work folder the program starts in
  std::filesystem::path demos;     // program / work folder / "Demos"

  std::filesystem::path labelSet(int displayMode) const;
  std::filesystem::path displayModeFile() const { return settings / kDisplayModeFile; }
  // The display mode to read: the user's own file once there is one, else the
  // shipped copy that seeds it.
  std::filesystem::path displayModeFileToRead() const;
  std::filesystem::path recentFilesFile() const { return settings / kRecentFilesFile; }
  // The main window's size, place and splitter positions.
  std::filesystem::path windowLayoutFile() const { return settings / kWindowLayoutFile; }
  std::filesystem::path templateModel() const { return system / kTemplateModelFile; }
  std::filesystem::path newModelPath() const { return work / kNewModelFile; }
};

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The user's data folder for Corvane: $XDG_DATA_HOME/Corvane, or
// ~/.local/share/Corvane.
std::filesystem::path UserDataFolder();

// True when the program may write into the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

// Lays out the folders for a program folder. When it is not writable, the
// settings and work folders move to `userData`, which is created and seeded
// with the shipped display mode.
Status ResolveFolders(const std::filesystem::path& programFolder, bool programFolderWritable,
                      const std::filesystem::path& userData, Folders& folders);

// Lays out the folders as FindFolders does, but creates and seeds nothing: for
// commands that only read, so that they work from a read-only installation
// with a read-only home.
Folders LocateFolders(const std::filesystem::path& executableFolder,
                      const std::filesystem::path& userData);

// Finds the folders from the folder of the running executable. A folder that
// holds the system folder "int" is a program folder that runs in place. Any
// other executable is an installed copy in PREFIX/bin, with the system folder
// and the demonstration models ("Demos") in PREFIX/share/corvane; an
// installation is never written to, even by a user who could, so the user's
// files always live in `userData`.
Status FindFolders(const std::filesystem::path& executableFolder,
                   const std::filesystem::path& userData, Folders& folders);

}  // namespace corvane
