#pragma once

// What a sensitivity study leaves in its output folder, and the same tables
// for Python: sensitivities.csv with the normalised coefficients d ln y / d ln p,
// sensitivities-absolute.csv with dy/dp, and sensitivity-report.txt. Each
// table has a row per output column and time (the run's concentrations, then
// its mass fluxes): "time (h)", "output" (the column's header, as in the
// full-precision CSV files) and a column per input.

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"
#include "output/result_table.h"
#include "sensitivity/sensitivity_study.h"

namespace corvane {

inline constexpr const char* kSensitivitiesFile = "sensitivities.csv";
inline constexpr const char* kAbsoluteSensitivitiesFile = "sensitivities-absolute.csv";
inline constexpr const char* kSensitivityReportFile = "sensitivity-report.txt";
inline constexpr const char* kSensitivityFiles[] = {kSensitivitiesFile, kAbsoluteSensitivitiesFile,
                                                    kSensitivityReportFile};

enum class SensitivityKind { kNormalised, kAbsolute };

// A normalised coefficient is empty (NaN) where the output is 0.
ResultTable SensitivityTable(const SensitivityStudy& study, SensitivityKind kind);

// The inputs with their values and units, the grid and the solver's work.
std::string SensitivityReportText(const SensitivityStudy& study);

// Writes the three files into `folder` (which must exist) as one set.
Status WriteSensitivityFiles(const SensitivityStudy& study, const std::filesystem::path& folder,
                             std::vector<std::filesystem::path>& written);

}  // namespace corvane
