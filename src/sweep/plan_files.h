#pragma once

// The texts of a sweep plan's files (sweep_plan.h says what each is for),
// made a line at a time so that a plan of a million variants is written
// without holding its files.

#include <filesystem>
#include <string>
#include <vector>

#include "run/solver_settings.h"
#include "sweep/sweep_description.h"

namespace corvane {

// The run command line of one variant, as arguments.
std::vector<std::string> VariantRunArguments(const std::filesystem::path& cli,
                                             const std::filesystem::path& model,
                                             const SolverSettings& solving);

// samples.csv: the header, then one row per variant (counted from 1).
std::string SamplesCsvHeader(const SweepDescription& description);
std::string SamplesCsvRow(int variant, const std::vector<double>& values);

// jobs.txt: one line per variant, run from the plan's folder.
std::string JobLine(const SweepDescription& description, const std::filesystem::path& cli,
                    int variant);

// sweep.sbatch: a Slurm array of `chunks` tasks over the variants.
std::string SbatchText(int variants, int chunks, const std::filesystem::path& cli);

// The number of chunks a plan's sweep.sbatch cuts the variants into; 0 when
// the script does not say (a plan made before the chunks).
int ChunksOfSbatch(const std::string& script);

}  // namespace corvane
