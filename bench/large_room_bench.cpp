// The stiff solver on rooms of many layers of 10 slices, up to 1,000 layers
// (10,001 state variables): far beyond what the compiler admits (ten
// single-layer sources and ten sinks), so the room is built by hand at the
// engine's level (test::ManyLayers). Its setup (probing the Jacobian's
// pattern, the sparse matrix, KLU) and a whole run should grow with the
// pattern's entries, not with the square of the variables. Counters: the
// pattern's entries and column groups, the run's work, and the process's
// peak resident memory (run one benchmark per process to read it alone).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "engine/bdf_integrator.h"
#include "engine/jacobian_pattern.h"
#include "engine/make_integrator.h"
#include "engine/model_derivatives.h"
#include "engine/state_scales.h"
#include "engine/test_models.h"

namespace corvane {
namespace {

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB on Linux
}

void ReportMemory(benchmark::State& state, double peakBefore) {
  const double peak = PeakResidentMiB();
  state.counters["peak_rss_MiB"] = peak;
  state.counters["rss_growth_MiB"] = peak - peakBefore;
}

// Probing the pattern alone. Argument: layers.
void BM_ManyLayersPattern(benchmark::State& state) {
  const CompiledModel c = test::ManyLayers(static_cast<int>(state.range(0)), 100, 100);
  const ModelDerivatives f(c.model);
  const std::vector<double> scales = StateScales(c.model, c.y);
  const double peakBefore = PeakResidentMiB();
  JacobianPattern pattern;
  for (auto _ : state)
    pattern = ProbeJacobianPattern(f, scales, 100);
  state.counters["variables"] = c.model.dim;
  state.counters["nonzeros"] = pattern.nonzeros();
  state.counters["groups"] = static_cast<double>(pattern.groups.size());
  ReportMemory(state, peakBefore);
}
BENCHMARK(BM_ManyLayersPattern)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The stiff solver from its setup to the end of a 100-hour run with 100
// output points. Argument: layers.
void BM_ManyLayersRun(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  const double peakBefore = PeakResidentMiB();
  RunResult result;
  int dim = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = test::ManyLayers(layers, 100, 100);
    dim = c.model.dim;
    std::atomic<bool> stop{false};
    state.ResumeTiming();
    result = RunSimulation(c.model, c.y, {Solver::kBdf}, {}, stop);
  }
  state.counters["variables"] = dim;
  state.counters["steps"] = static_cast<double>(result.steps);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["jacobians"] = static_cast<double>(result.jacobianEvaluations);
  state.counters["completed"] = result.end == RunEnd::kCompleted ? 1 : 0;
  ReportMemory(state, peakBefore);
}
BENCHMARK(BM_ManyLayersRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace corvane
