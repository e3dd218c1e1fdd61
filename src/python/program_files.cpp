#include "python/program_files.h"

#include <dlfcn.h>

#include "python/python_errors.h"
#include "shell/display_mode.h"
#include "shell/row_labels.h"

namespace corvane::python {
namespace {

namespace fs = std::filesystem;

fs::path ModuleFile() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&ModuleFile), &info) == 0 || !info.dli_fname)
    return {};
  std::error_code error;
  return fs::canonical(info.dli_fname, error);
}

// The folder the programs would run from: a program folder holding the system
// folder, or PREFIX/bin of an installation.
fs::path ExecutableFolderAbove(const fs::path& module) {
  std::error_code error;
  for (fs::path folder = module.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_directory(folder / kSystemFolderName, error)) return folder;
    if (fs::is_directory(folder / kInstalledDataFolder / kSystemFolderName, error))
      return folder / "bin";
    if (folder == folder.root_path()) break;
  }
  return {};
}

ProgramFiles FindProgramFiles() {
  const fs::path module = ModuleFile();
  const fs::path executables = ExecutableFolderAbove(module);
  if (executables.empty())
    throw Fault("cannot find Corvane's system folder \"int\" in any folder above " +
                module.parent_path().string());
  ProgramFiles program;
  program.folders = LocateFolders(executables, UserDataFolder());
  int displayMode = 0;
  ThrowIfFailed(ReadDisplayMode(program.folders.displayModeFileToRead(), displayMode));
  program.labelSet = program.folders.labelSet(displayMode);
  program.cli = executables / "corvane-cli";
  return program;
}

ModelDocument ReadLabelledDocument() {
  ModelDocument document;
  ThrowIfFailed(LoadRowLabels(document, Program().labelSet));
  return document;
}

}  // namespace

const ProgramFiles& Program() {
  static const ProgramFiles program = FindProgramFiles();
  return program;
}

const ModelDocument& LabelledDocument() {
  static const ModelDocument labelled = ReadLabelledDocument();
  return labelled;
}

}  // namespace corvane::python
