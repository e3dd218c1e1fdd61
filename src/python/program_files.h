#pragma once

// The program's files as the Python module finds them: the module lives in a
// program folder (PROGRAM/python/corvane) or in an installation
// (PREFIX/lib/python3.X/dist-packages/corvane), and the system folder, the
// demonstration models and corvane-cli lie in the folders above it.

#include <filesystem>

#include "document/model_document.h"
#include "shell/folders.h"

namespace corvane::python {

struct ProgramFiles {
  Folders folders;
  std::filesystem::path labelSet;  // the row labels of the current display mode
  std::filesystem::path cli;       // the corvane-cli that sweep plans name
};

// Found once, from the module's own file; throws Fault when no folder above
// the module holds the system folder.
const ProgramFiles& Program();

// A document holding the program's row labels, read once: every model the
// module opens starts as a copy of it.
const ModelDocument& LabelledDocument();

}  // namespace corvane::python
