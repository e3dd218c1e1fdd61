#pragma once

// A prediction's plan: the fit's parameters drawn, each draw written into the
// target model where the maps say, with the further inputs sampled beside
// them, and run through the sweep machinery. The draws become a sweep of
// paired lists (variant i takes draw i), written into the folder as any
// sweep's plan is (sweep_plan.h: sweep.toml, samples.csv, jobs.txt,
// sweep.sbatch, runs/), with the prediction itself as prediction.toml; the
// sweep commands run, resubmit and gather it (prediction_bands.h).
//
// The draws come from the seed, so that the same prediction plans the same
// sweep again: a stopped prediction resumes where it stopped.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/model_document.h"
#include "predict/fit_folder.h"
#include "predict/parameter_draws.h"
#include "predict/prediction_description.h"
#include "sweep/sweep_plan.h"

namespace corvane {

struct PredictionPlan {
  PredictionDescription description;
  FitFolder fit;
  ParameterDraws draws;
  std::vector<std::string> unmapped;  // fitted parameters that no map carries into the target
  SweepDescription sweep;             // the plan's sweep
};

// The text of the sweep that runs the draws: the target model by its whole
// path, the prediction's solver settings and summarised columns, and one
// list per target input (maps, then the further inputs) of its value in
// every draw, paired.
std::string PredictionSweepText(const PredictionDescription& description,
                                const std::vector<std::vector<double>>& values);

// Reads the prediction file, the fit's results and the target model (into a
// copy of `labelled`, which holds the program's row labels), draws, and writes
// the plan into `folder` (absolute). A map naming a parameter the fit lacks,
// a target input the model lacks, a fit folder without results: each a fault
// naming the file and line, with nothing written.
std::optional<PlanFault> PlanPredictionFile(const std::filesystem::path& predictionFile,
                                            const ModelDocument& labelled,
                                            const std::filesystem::path& folder,
                                            const PlanScripts& scripts, int threads,
                                            const std::atomic<bool>& stop,
                                            const PlanProgress& progress, PredictionPlan& plan);

}  // namespace corvane
