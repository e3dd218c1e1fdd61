// The posterior of the demonstration fit "Chamber test" (three parameters of
// a board, ten slices, the stiff solver): 32 walkers of 2,000 steps on two
// threads after the fit. Reports the time, the runs, and the effective
// samples per second of the parameter that mixes worst.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "common/text_file.h"
#include "fit/fit.h"
#include "fit/posterior.h"
#include "must.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void BM_DemonstrationPosterior(benchmark::State& state) {
  const fs::path demo = fs::path(CORVANE_DATA) / "work" / "Demos" / "Chamber test.fit.toml";
  std::string text;
  Must(ReadFileBytes(demo, text));
  text += "\n[posterior]\nwalkers = 32\nsteps = 2000\nburn_in = 500\n";
  FitDescription description;
  Must(ParseFitDescription(text, demo, description));
  ModelDocument labelled;
  Must(LoadRowLabels(labelled, fs::path(CORVANE_DATA) / "int" / "sub0"));
  FitModel model;
  Must(FitModel::Make(description, labelled, model));
  const std::atomic<bool> never{false};
  FitResult fit;
  Must(RunFit(model, 2, never, {}, fit));
  PosteriorResult posterior;
  for (auto _ : state)
    Must(SamplePosterior(model, fit, 2, never, {}, posterior));
  const std::vector<double>& ess = posterior.diagnostics.effectiveSamples;
  state.counters["runs"] = static_cast<double>(posterior.runs);
  state.counters["acceptance"] = posterior.diagnostics.acceptance;
  state.counters["least_ess"] = *std::min_element(ess.begin(), ess.end());
  state.counters["ess_per_s"] = benchmark::Counter(*std::min_element(ess.begin(), ess.end()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DemonstrationPosterior)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace corvane
