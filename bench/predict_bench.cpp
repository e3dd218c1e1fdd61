// A prediction of 1000 draws of a room-year with the stiff solver on two
// threads: the demonstration "Living room with the chamber board" run for 365
// days (100 output points), its board's C0, D and K drawn from the Gaussian of
// the demonstration fit's estimates and covariance, and its ventilation rate
// sampled beside them. The whole prediction (plan, runs, gather with bands),
// then phase by phase; and, for the cost of the files, the same 1000 runs in
// memory without a file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "must.h"
#include "predict/local_prediction.h"
#include "predict/prediction_bands.h"
#include "run/run_request.h"
#include "shell/row_labels.h"
#include "study/input_cells.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemos = fs::path(CORVANE_DATA) / "work" / "Demos";
constexpr int kDraws = 1000;
constexpr int kThreads = 2;

// The demonstration fit's results ("Chamber test.fit.toml"), as it writes them.
constexpr const char* kEstimates =
    "parameter,estimate,standard error,lower 95%,upper 95%,scale,at bound\n"
    "Board: Initial concentration,49751785.4,216800,49320000,50190000,log,no\n"
    "Board: Diffusion coefficient in material,1.02093e-06,3.602e-08,9.51e-07,1.096e-06,log,no\n"
    "Board: Material/air partition coefficient,1019.31,41.78,938.6,1107,log,no\n";
constexpr const char* kCovariance =
    "parameter,Board: Initial concentration,Board: Diffusion coefficient in material,Board: "
    "Material/air partition coefficient\n"
    "Board: Initial concentration,3.5828753143141794e-06,-1.4306274981878613e-05,"
    "-1.9270969190741016e-05\n"
    "Board: Diffusion coefficient in material,-1.4306274981878613e-05,0.00023483859632525785,"
    "0.00026990718551500695\n"
    "Board: Material/air partition coefficient,-1.9270969190741016e-05,0.00026990718551500695,"
    "0.00031686849172771821\n";

struct Scratch {
  fs::path folder;
  fs::path prediction;
  fs::path out;
  ModelDocument labelled;
};

// The demonstration's room for a year, its fit and its prediction (1000
// draws) in a scratch folder.
Scratch MakeScratch() {
  Scratch s;
  s.folder = fs::temp_directory_path() / ("corvane-predict-bench-" + std::to_string(::getpid()));
  fs::remove_all(s.folder);
  fs::create_directories(s.folder / "chamber-fit");
  Must(LoadRowLabels(s.labelled, fs::path(CORVANE_DATA) / "int" / "sub0"));
  const std::string name = "Living room with the chamber board";
  ModelDocument room = s.labelled;
  Must(ReadModel(kDemos / (name + ".svoc"), room));
  room.duration = "365";
  room.timeUnit = 1;  // days
  Must(WriteModel(s.folder / (name + ".svoc"), room));
  Must(WriteFileAtomically(s.folder / "chamber-fit" / "estimates.csv", kEstimates));
  Must(WriteFileAtomically(s.folder / "chamber-fit" / "covariance.csv", kCovariance));
  std::string toml;
  Must(ReadFileBytes(kDemos / (name + ".predict.toml"), toml));
  s.prediction = s.folder / (name + ".predict.toml");
  Must(WriteFileAtomically(s.prediction, toml));
  s.out = s.folder / "living-room";
  return s;
}

const std::atomic<bool> kNoStop{false};

void BM_Prediction(benchmark::State& state) {
  Scratch s = MakeScratch();
  const LocalSweepSettings settings{s.prediction, s.out, "/usr/bin/corvane-cli", kThreads};
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.out);
    state.ResumeTiming();
    PredictionPlan plan;
    const LocalSweepOutcome outcome = RunLocalPrediction(settings, s.labelled, kNoStop, {}, plan);
    if (outcome.gather.complete != kDraws || !fs::exists(s.out / kBandsFile))
      state.SkipWithError("not every draw ran");
  }
  fs::remove_all(s.folder);
}
BENCHMARK(BM_Prediction)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Where the time goes: the plan (drawing, 1000 variant documents compiled and
// written), the runs (each opening its variant, running it and writing its
// CSV files), the gather (reading them, bands), and the same runs in memory.
void BM_PredictionPhases(benchmark::State& state) {
  Scratch s = MakeScratch();
  using Clock = std::chrono::steady_clock;
  const auto phase = [&](const char* name, const std::function<void()>& work) {
    const auto started = Clock::now();
    work();
    state.counters[std::string(name) + "_s"] =
        std::chrono::duration<double>(Clock::now() - started).count();
  };
  for (auto _ : state) {
    fs::remove_all(s.out);
    PredictionPlan plan;
    phase("plan", [&] {
      if (PlanPredictionFile(s.prediction, s.labelled, s.out, {"/usr/bin/corvane-cli"}, kThreads,
                             kNoStop, {}, plan))
        state.SkipWithError("the plan failed");
    });
    phase("run", [&] {
      RunIncompleteVariants(s.out, plan.sweep, {1, kDraws}, s.labelled, kThreads, kNoStop, {});
    });
    phase("gather", [&] {
      GatherOutcome outcome;
      if (!GatherPrediction(s.out, outcome, kThreads).ok() || outcome.complete != kDraws)
        state.SkipWithError("not every draw was gathered");
    });
    // The variants' documents, run without reading or writing a file.
    ModelDocument target = s.labelled;
    Must(ReadModel(plan.description.model, target));
    std::vector<FoundInput> inputs;
    Must(FindNumberInputs(target, InputNames(plan.sweep), inputs));
    const Samples samples = DrawSamples(SamplingPlanOf(plan.sweep));
    phase("runs_in_memory", [&] {
      ParallelFor(samples.size(), kThreads, [&](std::size_t k) {
        RunRequest request;
        ModelDocument variant = target;
        for (std::size_t input = 0; input < inputs.size(); ++input)
          WriteValue(variant, inputs[input], samples[k][input]);
        request.source = variant;
        request.solving = plan.sweep.solving;
        request.keepSeries = true;
        benchmark::DoNotOptimize(ExecuteRun(request, kNoStop));
      });
    });
  }
  fs::remove_all(s.folder);
}
BENCHMARK(BM_PredictionPhases)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace corvane
