#include "cli/program_setup.h"

#include "cli/report_status.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "shell/display_mode.h"
#include "shell/folders.h"
#include "shell/row_labels.h"

namespace corvane::cli {

Status ProgramLabelSet(std::filesystem::path& labelSet) {
  Folders folders = LocateFolders(ExecutableFolder(), UserDataFolder());
  int displayMode = 0;
  Status status = ReadDisplayMode(folders.displayModeFileToRead(), displayMode);
  if (status.ok()) labelSet = folders.labelSet(displayMode);
  return status;
}

int ReportSetupFailure(const Status& status) {
  ReportFailure(status);
  return kExitIoFailure;
}

std::optional<int> ReadModelBytes(const std::filesystem::path& modelFile, std::string& bytes) {
  if (Status status = ReadFileBytes(modelFile, bytes); !status.ok()) return ReportFailure(status);
  return std::nullopt;
}

std::optional<int> LoadProgramLabels(ModelDocument& document) {
  std::filesystem::path labelSet;
  Status status = ProgramLabelSet(labelSet);
  if (status.ok()) status = LoadRowLabels(document, labelSet);
  if (!status.ok()) return ReportSetupFailure(status);
  return std::nullopt;
}

std::optional<int> OpenModel(const std::filesystem::path& modelFile, ModelDocument& document) {
  if (std::optional<int> failed = LoadProgramLabels(document)) return failed;
  std::string bytes;
  if (std::optional<int> failed = ReadModelBytes(modelFile, bytes)) return failed;
  if (Status status = ParseModel(bytes, document); !status.ok())
    return ReportModelFileFault(modelFile, status);
  return std::nullopt;
}

}  // namespace corvane::cli
