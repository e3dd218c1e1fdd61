// What a sweep costs beyond its runs, per variant, for 1000 variants of the
// demonstration "Vinyl flooring and sorbing walls": planning (sampling, the
// variant documents, their compiles and file texts, written), planning again
// over the same plan, and
// gathering the variants' CSV files into the summary and sensitivity files;
// the whole sweep run here on one and on two threads; and 10,000 and 100,000
// variants planned, run and gathered, with each phase's time and memory.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "common/text_file.h"
#include "document/model_file.h"
#include "must.h"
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
  Must(ReadFileBytes(kSweepFile, sweep.text));
  const std::string from = "variants = 200";
  sweep.text.replace(sweep.text.find(from), from.size(), "variants = 1000");
  Must(ParseSweepDescription(sweep.text, kSweepFile, sweep.description));
  Must(LoadRowLabels(sweep.base, fs::path(CORVANE_DATA) / "int" / "sub0"));
  Must(ReadModel(sweep.description.model, sweep.base));
  return sweep;
}

fs::path ScratchFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() /
                          ("corvane-sweep-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(folder);
  return folder;
}

// The demonstration sweep with `variants` variants written beside the
// scratch folder, naming the model by its whole path.
fs::path SweepFileBeside(const fs::path& folder, int variants) {
  const fs::path sweepFile = folder.string() + ".sweep.toml";
  std::string text = ThousandVariants().text;
  text.replace(text.find("variants = 1000"), 15, "variants = " + std::to_string(variants));
  const std::string model = "\"Vinyl flooring and sorbing walls.svoc\"";
  text.replace(text.find(model), model.size(),
               "\"" + (kDemos / "Vinyl flooring and sorbing walls.svoc").string() + "\"");
  Must(WriteFileAtomically(sweepFile, text));
  return sweepFile;
}

// "per variant": the processor time of one variant; the Time column over 1000
// is the wall time of one variant, which includes waiting for the disk.
void PerVariant(benchmark::State& state) {
  state.counters["per variant"] = benchmark::Counter(
      static_cast<double>(kVariants),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const std::atomic<bool> kNoStop{false};

void WritePlan(const Sweep& sweep, const fs::path& folder, int threads = 1) {
  if (WriteSweepPlan(sweep.description, kSweepFile, sweep.text, sweep.base, folder,
                     {"/usr/bin/corvane-cli"}, threads, kNoStop))
    throw std::runtime_error("the plan failed");
}

// Sampling, the variant documents, their compiles and file texts, and writing
// them into an empty folder.
void BM_Plan(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  const fs::path folder = ScratchFolder("plan");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
    WritePlan(sweep, folder);
  }
  fs::remove_all(folder);
  PerVariant(state);
}
BENCHMARK(BM_Plan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same plan again over itself: every variant made and found unchanged.
void BM_Replan(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  const fs::path folder = ScratchFolder("replan");
  WritePlan(sweep, folder);
  for (auto _ : state)
    WritePlan(sweep, folder);
  fs::remove_all(folder);
  PerVariant(state);
}
BENCHMARK(BM_Replan)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every variant gets a copy of one year-long concentration table in full
// precision, so the
// gathering reads 1000 complete tables of 101 rows.
void BM_Gather(benchmark::State& state) {
  const Sweep sweep = ThousandVariants();
  const fs::path folder = ScratchFolder("gather");
  WritePlan(sweep, folder);
  std::string csv = "time (h),Air (ug/m3),Painted gypsum walls/avg (ug/m3)\n";
  for (int k = 0; k <= 100; ++k)
    csv += std::to_string(k * 87.6) + ",0.25123456789012345,100000.12345678901\n";
  for (int variant = 1; variant <= kVariants; ++variant)
    Must(WriteFileAtomically(FilesOfVariant(folder, variant, kVariants).concentrationCsv, csv));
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
  const fs::path sweepFile = SweepFileBeside(folder, kVariants);
  ModelDocument labelled;
  Must(LoadRowLabels(labelled, fs::path(CORVANE_DATA) / "int" / "sub0"));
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

// The resident memory now and at its peak since the last ResetPeakMemory, in
// MiB (Linux: VmRSS and VmHWM of /proc/self/status).
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024;
  return 0;
}

// Returns the memory freed so far to the system and starts a new peak.
void ResetPeakMemory() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A whole sweep of many variants of the demonstration, phase by phase, each
// with its wall time, the resident memory it starts with and its peak:
// planning (made and written in blocks), running here on the machine's processors and gathering (whose memory must
// not grow with the variants).
void BM_ManyVariants(benchmark::State& state) {
  const int variants = static_cast<int>(state.range(0));
  const fs::path folder = ScratchFolder("many");
  const fs::path sweepFile = SweepFileBeside(folder, variants);
  ModelDocument labelled;
  Must(LoadRowLabels(labelled, fs::path(CORVANE_DATA) / "int" / "sub0"));
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::atomic<bool> stop{false};
  using Clock = std::chrono::steady_clock;
  const auto phase = [&](const char* name, const std::function<void()>& work) {
    ResetPeakMemory();
    state.counters[std::string(name) + "_start_MiB"] = StatusMiB("VmRSS");
    const auto started = Clock::now();
    work();
    state.counters[std::string(name) + "_s"] =
        std::chrono::duration<double>(Clock::now() - started).count();
    state.counters[std::string(name) + "_peak_MiB"] = StatusMiB("VmHWM");
  };
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
    SweepDescription description;
    phase("plan", [&] {
      if (PlanSweepFile(sweepFile, labelled, folder, {"/usr/bin/corvane-cli"}, description,
                        threads, stop))
        state.SkipWithError("the plan failed");
    });
    phase("run", [&] {
      RunIncompleteVariants(folder, description, {1, variants}, labelled, threads, stop, {});
    });
    phase("gather", [&] {
      GatherOutcome outcome;
      if (!GatherSweep(folder, outcome, threads).ok() || outcome.complete != variants)
        state.SkipWithError("not every variant was gathered");
    });
  }
  fs::remove_all(folder);
  fs::remove(sweepFile);
}
BENCHMARK(BM_ManyVariants)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace corvane
