// What a sweep costs beyond its runs, per variant, for 1000 variants of the
// demonstration "Vinyl flooring and sorbing walls": planning (sampling, the
// variant documents, their compiles and file texts), writing the plan, and
// gathering the variants' CSV files into the summary and sensitivity files;
// and the whole sweep run here on one and on two threads.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "common/text_file.h"
#include "document/model_file.h"
#include "shell/row_labels.h"
#include "sweep/local_sweep.h"
#include "sweep/sweep_gather.h"
#include "sweep/sweep_plan.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemos = fs::path(CORVANE_DATA) / "work" / "Demos";
const fs::path kSweepFile = kDemos / "Vinyl flooring and sorbing walls.sweep.toml";
constexpr int kVariants = 1000;

struct Sweep {
  std::string text;
  SweepDescription description;
  ModelDocument base;
};

Sweep ThousandVariants() {
  Sweep sweep;
  ReadFileBytes(kSweepFile, sweep.text);
  const std::string from = "variants = 200";
  sweep.text.replace(sweep.text.find(from), from.size(), "variants = 1000");
  ParseSweepDescription(sweep.text, kSweepFile, sweep.description);
  LoadRowLabels(sweep.base, fs::path(CORVANE_DATA) / "int" / "sub0");
  ReadModel(sweep.description.model, sweep.base);
  return sweep;
}

fs::path ScratchFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() /
                          ("corvane-sweep-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(folder);
  return folder;
}

// "per variant": the processor time of one variant; the Time column over 1000
// is the wall time of one variant, which includes waiting for the disk.
void PerVariant(benchmark::State& state) {
  state.counters["per variant"] = benchmark::Counter(
      static_cast<double>(kVariants),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Plan(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  for (auto _ : state) {
    SweepPlan plan;
    benchmark::DoNotOptimize(MakeSweepPlan(sweep.description, sweep.base, plan));
  }
  PerVariant(state);
}
BENCHMARK(BM_Plan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WritePlan(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  SweepPlan plan;
  MakeSweepPlan(sweep.description, sweep.base, plan);
  const fs::path folder = ScratchFolder("write");
  for (auto _ : state)
    WriteSweepPlan(sweep.description, sweep.text, plan, folder, {"/usr/bin/corvane-cli"});
  fs::remove_all(folder);
  PerVariant(state);
}
BENCHMARK(BM_WritePlan)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every variant gets a copy of one year-long concentration table in full
// precision, so the
// gathering reads 1000 complete tables of 101 rows.
void BM_Gather(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  SweepPlan plan;
  MakeSweepPlan(sweep.description, sweep.base, plan);
  const fs::path folder = ScratchFolder("gather");
  WriteSweepPlan(sweep.description, sweep.text, plan, folder, {"/usr/bin/corvane-cli"});
  std::string csv = "time (h),Air (ug/m3),Painted gypsum walls/avg (ug/m3)\n";
  for (int k = 0; k <= 100; ++k)
    csv += std::to_string(k * 87.6) + ",0.25123456789012345,100000.12345678901\n";
  for (int variant = 1; variant <= kVariants; ++variant)
    WriteFileAtomically(FilesOfVariant(folder, variant, kVariants).concentrationCsv, csv);
  for (auto _ : state) {
    GatherOutcome outcome;
    benchmark::DoNotOptimize(GatherSweep(folder, outcome));
  }
  fs::remove_all(folder);
  PerVariant(state);
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole local sweep of 1000 variants, each for the demonstration's year
// with the stiff solver, on 1 and 2 threads: plan, run, gather. The wall time
// is the figure (the processor time counts only this thread).
void BM_LocalSweep(benchmark::State& state) {
  const fs::path folder = ScratchFolder("local");
  const fs::path sweepFile = folder.string() + ".sweep.toml";
  // The sweep file beside the scratch folder, naming the model by its whole path.
  std::string text = ThousandVariants().text;
  const std::string model = "\"Vinyl flooring and sorbing walls.svoc\"";
  text.replace(text.find(model), model.size(),
               "\"" + (kDemos / "Vinyl flooring and sorbing walls.svoc").string() + "\"");
  WriteFileAtomically(sweepFile, text);
  ModelDocument labelled;
  LoadRowLabels(labelled, fs::path(CORVANE_DATA) / "int" / "sub0");
  const LocalSweepSettings settings{sweepFile, folder, "/usr/bin/corvane-cli",
                                    static_cast<int>(state.range(0))};
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
    const LocalSweepOutcome outcome = RunLocalSweep(settings, labelled, stop, {});
    if (outcome.gather.complete != kVariants) state.SkipWithError("not every variant ran");
  }
  fs::remove_all(folder);
  fs::remove(sweepFile);
  PerVariant(state);
}
BENCHMARK(BM_LocalSweep)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace corvane
