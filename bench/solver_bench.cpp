// The two integrators side by side: the fixture with every component kind at
// RKF45's normal speed and with the stiff solver, and the cost of the stiff
// solver against simulated time on the benchmark room of about 100 variables.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "engine/run_loop.h"
#include "engine/test_models.h"
#include "must.h"
#include "run/run_job.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {

CompiledModel FullFixture() {
  ModelDocument document;
  Must(LoadRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub0"));
  Must(ReadModel(std::filesystem::path(CORVANE_FIXTURES) / "full.svoc", document));
  return *CompileModel(document).compiled;
}

void Report(benchmark::State& state, const RunResult& result, int dim) {
  state.counters["variables"] = dim;
  state.counters["steps"] = static_cast<double>(result.steps);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["jacobians"] = static_cast<double>(result.jacobianEvaluations);
  state.counters["completed"] = result.end == RunEnd::kCompleted ? 1 : 0;
}

RunResult Run(CompiledModel& c, Solver solver) {
  std::atomic<bool> stop{false};
  return RunSimulation(c.model, c.y, {solver, SpeedMode::kNormal}, {}, stop);
}

// Argument 0: RKF45 at normal speed; 1: the stiff solver.
void BM_FullFixture(benchmark::State& state) {
  const Solver solver = state.range(0) == 1 ? Solver::kBdf : Solver::kRkf45;
  const CompiledModel compiled = FullFixture();
  RunResult result;
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = compiled;
    state.ResumeTiming();
    result = Run(c, solver);
  }
  Report(state, result, compiled.model.dim);
}
BENCHMARK(BM_FullFixture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The benchmark room with the stiff solver over 1 day, 1 month, 1 year and 10
// years (hours), 1000 output points each.
void BM_StiffRoom(benchmark::State& state) {
  const double hours = static_cast<double>(state.range(0));
  RunResult result;
  int dim = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = test::EveryKind(hours, 1000);
    dim = c.model.dim;
    state.ResumeTiming();
    result = Run(c, Solver::kBdf);
  }
  Report(state, result, dim);
}
BENCHMARK(BM_StiffRoom)
    ->Arg(24)
    ->Arg(730)
    ->Arg(8760)
    ->Arg(87600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The benchmark room for a year, 1000 output points, with the stiff solver on
// finer layers: argument N slices per layer, or 0 for converged layers. The
// cost should grow about as the variables do.
void BM_StiffRoomLayers(benchmark::State& state) {
  RunJob job;
  job.solver = Solver::kBdf;
  job.layers = state.range(0) == 0 ? LayerResolution{LayerResolutionKind::kConverged}
                                   : LayerResolution{LayerResolutionKind::kSlices,
                                                     static_cast<int>(state.range(0))};
  const CompiledModel room = test::EveryKind(8760, 1000);
  ResolutionReached reached;
  RunResult result;
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = room;
    state.ResumeTiming();
    std::atomic<bool> stop{false};
    result = RunModel(c, job, stop, &reached);
  }
  const int layers = room.model.nSrcKD() + 2 * room.model.nSrcKD2();
  Report(state, result, room.model.dim + layers * (reached.slicesPerLayer - kSlicesPerLayer));
  state.counters["slices_per_layer"] = reached.slicesPerLayer;
  state.counters["runs"] = reached.runs;
}
BENCHMARK(BM_StiffRoomLayers)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace corvane
