#pragma once

// A sweep's plan: the variant models, made from the base model through the
// document and compiled before anything is written, and the files that run
// them here, with GNU parallel or as a Slurm job array.
//
//   DIR/sweep.toml      the sweep description the plan was made from
//   DIR/samples.csv     one row per variant: its number and every sampled value
//   DIR/jobs.txt        one command line per variant, run from DIR
//   DIR/sweep.sbatch    a Slurm array script, submitted from DIR: task K runs
//                       the K-th chunk of the variants (sweep_chunks.h)
//   DIR/runs/0001.svoc  the variants; their CSV files and logs go beside them
//   DIR/logs/           the Slurm tasks' output and messages
//
// The scripts name the plan's files relative to DIR, so that a copy of the
// folder (to a cluster's scratch space) runs there; only the program they
// run is named by its whole path.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "study/sampling.h"
#include "sweep/sweep_description.h"

namespace corvane {

struct SweepPlan {
  Samples samples;
  std::vector<std::string> modelFiles;  // the bytes of each variant's model file
};

// Samples the inputs and builds every variant from `base` (opened with its row
// labels). A variant that does not compile refuses the whole plan, naming the
// variant, its values and the compiler's message; so does a summarised column
// that the variants' tables would not have.
Status MakeSweepPlan(const SweepDescription& description, const ModelDocument& base,
                     SweepPlan& plan);

// What the plan's scripts run: the corvane-cli they name (absolute), and the
// tasks of the Slurm job array (0: ChunksOfPlan's choice).
struct PlanScripts {
  std::filesystem::path cli;
  int tasks = 0;
};

// The run command line of one variant, as arguments.
std::vector<std::string> VariantRunArguments(const std::filesystem::path& cli,
                                             const std::filesystem::path& model,
                                             const SolverSettings& solving);

// The files of the plan, names and texts.
std::string SamplesCsvText(const SweepDescription& description, const Samples& samples);
std::string JobsText(const SweepDescription& description, const std::filesystem::path& cli);
std::string SbatchText(int variants, int chunks, const std::filesystem::path& cli);

// The number of chunks a plan's sweep.sbatch cuts the variants into; 0 when
// the script does not say (a plan made before the chunks).
int ChunksOfSbatch(const std::string& script);

// Writes the plan into `folder` (created when missing). A folder that holds
// the plan of different samples is refused, so that results of another sweep
// are never mixed in; the same plan is written again unchanged, and a variant
// whose model has changed (a changed base model) loses its earlier results.
// The variants are written on `threads` threads.
Status WriteSweepPlan(const SweepDescription& description, const std::string& sweepText,
                      const SweepPlan& plan, const std::filesystem::path& folder,
                      const PlanScripts& scripts, int threads = 1);

// The description of the plan in `folder`, as it was made; an I/O failure
// when the folder holds no plan.
Status ReadPlannedSweep(const std::filesystem::path& folder, SweepDescription& description);

// A fault met while planning, and the file it concerns: the sweep file, its
// base model or the sweep folder.
struct PlanFault {
  std::filesystem::path file;
  Status status;  // an I/O failure, or a fault whose text says what is wrong
};

// The whole planning step: reads the sweep file, opens its base model into a
// copy of `labelled` (a document holding the program's row labels), and makes
// and writes the plan into `folder` (absolute) with its scripts.
// `description` is the sweep as read. Nothing is written on a fault.
std::optional<PlanFault> PlanSweepFile(const std::filesystem::path& sweepFile,
                                       const ModelDocument& labelled,
                                       const std::filesystem::path& folder,
                                       const PlanScripts& scripts, SweepDescription& description,
                                       int threads = 1);

}  // namespace corvane
