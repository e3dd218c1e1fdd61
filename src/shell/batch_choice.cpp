#include "shell/batch_choice.h"

namespace corvane {

std::string BatchConfirmation(const std::vector<std::filesystem::path>& files) {
  std::string text = "Number of model files selected = " + std::to_string(files.size()) + "\r\r";
  for (const std::filesystem::path& file : files)
    text += "     " + file.filename().string() + "\r";
  return text + "\rClick \"Yes\" to start simulations; click \"No\" to cancel";
}

std::optional<std::vector<std::filesystem::path>> ChooseBatchFiles(
    Prompts& prompts, const std::filesystem::path& folder) {
  std::optional<std::vector<std::filesystem::path>> files = prompts.chooseModelsToOpen(folder);
  if (!files) return std::nullopt;
  if (files->empty()) {
    prompts.showError(kNoModelFilesSelected);
    return std::nullopt;
  }
  if (!prompts.confirm(BatchConfirmation(*files))) return std::nullopt;
  return files;
}

}  // namespace corvane
