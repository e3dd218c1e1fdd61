#pragma once

// A sweep's plan: the variant models, made from the base model through the
// document and compiled, and the files that run them here, with GNU parallel
// or as a Slurm job array.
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

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/status.h"
#include "document/model_document.h"
#include "sweep/sweep_description.h"

namespace corvane {

// What the plan's scripts run: the corvane-cli they name (absolute), and the
// tasks of the Slurm job array (0: ChunksOfPlan's choice).
struct PlanScripts {
  std::filesystem::path cli;
  int tasks = 0;
};

// A fault met while planning, and the file it concerns: the sweep file, its
// base model or the sweep folder; or a stop asked for while planning.
struct PlanFault {
  std::filesystem::path file;
  Status status;  // an I/O failure, or a fault whose text says what is wrong
  bool stopped = false;
};

// Told, on the planning thread, how many of the variants are made so far.
using PlanProgress = std::function<void(int made, int variants)>;

// Samples the inputs, builds every variant from `base` (opened with its row
// labels), compiles it and writes the plan into `folder` (created when
// missing), `threads` variants at a time. The variants are made and written in
// blocks, the samples and jobs streamed to their files: memory does not grow
// with the number of variants (but for one byte per variant, and the Latin
// hypercube's strata).
//
// A variant that does not compile refuses the whole plan, naming the variant,
// its values and the compiler's message; so does a summarised column that the
// variants' tables would not have. A folder that holds the plan of different
// samples is refused, so that results of another sweep are never mixed in; the
// same plan is written again unchanged, and a variant whose model has changed
// (a changed base model) loses its earlier results. A fault, or `stop` seen
// between blocks, takes back everything the plan wrote: the folder is left as
// it was.
std::optional<PlanFault> WriteSweepPlan(const SweepDescription& description,
                                        const std::filesystem::path& sweepFile,
                                        const std::string& sweepText, const ModelDocument& base,
                                        const std::filesystem::path& folder,
                                        const PlanScripts& scripts, int threads,
                                        const std::atomic<bool>& stop,
                                        const PlanProgress& progress = {});

// The description of the plan in `folder`, as it was made; an I/O failure
// when the folder holds no plan.
Status ReadPlannedSweep(const std::filesystem::path& folder, SweepDescription& description);

// Opens a plan's base model into `base`, a copy of `labelled` (a document
// holding the program's row labels); a fault concerns the model's file.
std::optional<PlanFault> OpenBaseModel(const std::filesystem::path& model,
                                       const ModelDocument& labelled, ModelDocument& base);

// The whole planning step: reads the sweep file, opens its base model into a
// copy of `labelled` (a document holding the program's row labels), and makes
// and writes the plan into `folder` (absolute) with its scripts.
// `description` is the sweep as read.
std::optional<PlanFault> PlanSweepFile(const std::filesystem::path& sweepFile,
                                       const ModelDocument& labelled,
                                       const std::filesystem::path& folder,
                                       const PlanScripts& scripts, SweepDescription& description,
                                       int threads, const std::atomic<bool>& stop,
                                       const PlanProgress& progress = {});

}  // namespace corvane
