#pragma once

// A sensitivity description: which model, and which of its inputs (named as
// sweeps and fits name them: table, component, row), with the solver's
// settings. Read from a TOML file; every fault names the file's line.

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "run/solver_settings.h"
#include "study/input_cells.h"

namespace corvane {

struct SensitivityDescription {
  std::filesystem::path file;   // the description itself
  std::filesystem::path model;  // absolute
  std::vector<InputName> inputs;
  // The stiff solver, which alone solves the sensitivity equations.
  SolverSettings solving{Solver::kBdf, SpeedChoice::kAutomatic, kBdfRelativeTolerance, {}};
};

// Parses the text of a description; a relative model path is taken from its
// folder. A fault gives "line N: ..." as the status text.
Status ParseSensitivityDescription(std::string_view text, const std::filesystem::path& file,
                                   SensitivityDescription& description);

// Reads and parses a description; an unreadable file is an I/O failure.
Status ReadSensitivityDescription(const std::filesystem::path& file,
                                  SensitivityDescription& description);

}  // namespace corvane
