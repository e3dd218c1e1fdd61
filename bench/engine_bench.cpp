// The derivative, a 100-hour run and the row writers on a model of about 100
// state variables with every kind of component.

#include <benchmark/benchmark.h>

#include "engine/model_derivatives.h"
#include "engine/rkf45.h"
#include "engine/run_loop.h"
#include "engine/test_models.h"
#include "output/output_row_builder.h"
#include "output/output_tables.h"
#include "support/allocation_counter.h"
#include "support/rkf45_runs.h"

namespace corvane {
namespace {

void BM_EvalDerivatives(benchmark::State& state) {
  const CompiledModel c = test::EveryKind();
  const ModelDerivatives f(c.model);
  y_type y = c.y;
  y_type yp(c.model.dim);
  double t = 30;  // after the pulses, before encapsulation and removal
  for (auto _ : state) {
    f.EvalDerivatives(t, y.data(), yp.data());
    benchmark::DoNotOptimize(yp.data());
    benchmark::ClobberMemory();
  }
  state.counters["variables"] = c.model.dim;
  // Seconds per state variable and evaluation.
  state.counters["per_variable"] = benchmark::Counter(
      c.model.dim, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvalDerivatives);

// A 100-hour run at normal speed with 100 output points, with or without the
// two output tables.
void BM_Run100Hours(benchmark::State& state) {
  const bool withTables = state.range(0) == 1;
  RunResult result;
  long rowAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = test::EveryKind(100, 100);
    OutputTables tables;
    tables.Layout(c.model, c.outputOptions);
    OutputRowBuilder rows(c.model, c.outputOptions);
    RunCallbacks callbacks;
    if (withTables)
      callbacks.writeRows = [&](double t, const y_type& y) {
        const long before = test::allocations.load();
        tables.Receive(rows.Build(y, t));
        rowAllocations += test::allocations.load() - before;
      };
    std::atomic<bool> stop{false};
    state.ResumeTiming();
    result = RunSimulation(c.model, c.y, SpeedMode::kNormal, callbacks, stop);
  }
  state.counters["integrator_calls"] = static_cast<double>(result.integratorCalls);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["crawls"] = result.crawls;
  if (withTables)
    state.counters["allocations_per_row"] =
        static_cast<double>(rowAllocations) / static_cast<double>(state.iterations()) / 101;
}
BENCHMARK(BM_Run100Hours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same integration intervals driven straight through the integrator,
// without the run loop (and with its rule for crawling intervals): what is
// left is the loop's own cost.
void BM_Integrate100Hours(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CompiledModel c = test::EveryKind(100, 100);
    const ModelDerivatives f(c.model);
    RkfState s;
    s.Start(c.model.dim);
    state.ResumeTiming();
    for (int k = 0; k < c.model.Np; ++k) {
      const SubIntervalPlan plan = SubIntervals(MaxSubStep(SpeedMode::kNormal, s.T), 1, s.T);
      for (std::int64_t i = 0; i < plan.count; ++i) {
        s.Tout = s.T + plan.length;
        int budgets = 0;
        do {
          IntegrateTo(s, f, c.y.data());
          if (s.Iflag == 7) s.Iflag = -2;
          if (s.Iflag == 4 && ++budgets == 2) break;
        } while (s.Iflag != 2 && s.Iflag != 6);
        s.T = s.Tout;
      }
    }
    benchmark::DoNotOptimize(c.y.data());
  }
}
BENCHMARK(BM_Integrate100Hours)->Unit(benchmark::kMillisecond)->Iterations(3);

// One row of each table (both chosen, every column of the model).
void BM_WriteRows(benchmark::State& state) {
  CompiledModel c = test::EveryKind(100, 1000);
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  OutputRowBuilder rows(c.model, c.outputOptions);
  double t = 0;
  for (auto _ : state) {
    if (tables.concentrationRow >= 1002) {
      state.PauseTiming();
      tables.Layout(c.model, c.outputOptions);
      state.ResumeTiming();
    }
    tables.Receive(rows.Build(c.y, t));
    t += 0.1;
  }
}
BENCHMARK(BM_WriteRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
