#include "cli/program_setup.h"

#include "shell/display_mode.h"
#include "shell/folders.h"
#include "shell/open_model.h"

namespace corvane::cli {

Status OpenModel(const std::filesystem::path& modelFile, ModelDocument& document) {
  Folders folders;
  std::filesystem::path program = ExecutableFolder();
  Status status = ResolveFolders(program, IsWritableFolder(program), UserDataFolder(), folders);
  int displayMode = 0;
  if (status.ok()) status = ReadDisplayMode(folders.displayModeFile(), displayMode);
  if (!status.ok()) return status;
  return OpenModelDocument(document, modelFile, folders.labelSet(displayMode));
}

}  // namespace corvane::cli
