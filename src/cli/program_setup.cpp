#include "cli/program_setup.h"

#include "shell/display_mode.h"
#include "shell/folders.h"
#include "shell/open_model.h"

namespace corvane::cli {

Status ProgramLabelSet(std::filesystem::path& labelSet) {
  Folders folders;
  Status status = FindFolders(ExecutableFolder(), UserDataFolder(), folders);
  int displayMode = 0;
  if (status.ok()) status = ReadDisplayMode(folders.displayModeFile(), displayMode);
  if (status.ok()) labelSet = folders.labelSet(displayMode);
  return status;
}

Status OpenModel(const std::filesystem::path& modelFile, ModelDocument& document) {
  std::filesystem::path labelSet;
  if (Status status = ProgramLabelSet(labelSet); !status.ok()) return status;
  return OpenModelDocument(document, modelFile, labelSet);
}

}  // namespace corvane::cli
