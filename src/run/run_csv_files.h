#pragma once

// The CSV files of a run. One rule for every caller: the chosen tables are
// written in turn (concentrations, then mass fluxes) into the output folder,
// named after the model file; the first file that cannot be written ends the
// writing and is the run's failure, so no caller reports a result it did not
// write.

#include <filesystem>
#include <vector>

#include "common/status.h"
#include "common/text_file.h"
#include "output/output_tables.h"
#include "output/series_recorder.h"
#include "run/run_job.h"

namespace corvane {

// Writes the tables of a run of `modelPath` into `folder`. On success
// `written` lists the files in the order written; on a failure it lists those
// written before it, and the status names the file that failed.
Status WriteRunCsvFiles(const OutputTables& tables, const std::filesystem::path& modelPath,
                        const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& written);

// The same files with every number in full precision and one header row,
// from the series a run recorded.
Status WriteFullPrecisionCsvFiles(const SeriesRecorder& series,
                                  const std::filesystem::path& modelPath,
                                  const std::filesystem::path& folder,
                                  std::vector<std::filesystem::path>& written,
                                  Durability durability = Durability::kSynced);

// Beside the CSV files of a run whose layers ran on a finer grid than the
// model's own, "MODEL(Layers).txt" says which grid, so that the tables keep
// their layout: the resolution asked and, for a converged run, the slices
// reached, the runs, the last change and the estimated error left.
std::string LayerResolutionNote(const LayerResolution& asked, const ResolutionReached& reached);
std::filesystem::path LayerResolutionNotePath(const std::filesystem::path& modelPath,
                                              const std::filesystem::path& folder);
Status WriteLayerResolutionNote(const LayerResolution& asked, const ResolutionReached& reached,
                                const std::filesystem::path& modelPath,
                                const std::filesystem::path& folder,
                                std::vector<std::filesystem::path>& written,
                                Durability durability = Durability::kSynced);

}  // namespace corvane
