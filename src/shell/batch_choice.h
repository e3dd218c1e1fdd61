#pragma once

// Choosing the model files of a batch in the window: the multiple-selection
// open dialog and the confirmation before the runs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/prompts.h"

namespace corvane {

inline constexpr const char* kNoModelFilesSelected = "No model files were selected.";

// The question before a batch: the number of files and their names.
std::string BatchConfirmation(const std::vector<std::filesystem::path>& files);

// The files the user chose and confirmed for a batch, starting in `folder`;
// nothing when the dialog was cancelled, no file was chosen (which is shown as
// an error) or the batch was not confirmed.
std::optional<std::vector<std::filesystem::path>> ChooseBatchFiles(
    Prompts& prompts, const std::filesystem::path& folder);

}  // namespace corvane
