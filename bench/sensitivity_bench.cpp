// Sensitivities against a plain run: a year of the demonstration "Vinyl
// flooring and sorbing walls" with the stiff solver, once alone and once with
// the sensitivity equations of 1, 3 and 10 inputs solved beside it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "document/model_file.h"
#include "must.h"
#include "run/run_request.h"
#include "sensitivity/sensitivity_study.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {

ModelDocument Vinyl() {
  ModelDocument document;
  Must(LoadRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub0"));
  Must(ReadModel(std::filesystem::path(CORVANE_DATA) / "work" / "Demos" /
                     "Vinyl flooring and sorbing walls.svoc",
                 document));
  return document;
}

std::vector<InputName> Inputs(int count) {
  const char* source = "Diffusional sources";
  const char* sink = "Sorption(1): Diffusion";
  const std::vector<InputName> all = {
      {source, "Vinyl flooring", "Material/air partition coefficient"},
      {source, "Vinyl flooring", "Diffusion coefficient in material"},
      {"Building", "", "Base ventilation rate"},
      {source, "Vinyl flooring", "Gas-phase mass-transfer coefficient"},
      {source, "Vinyl flooring", "Initial concentration"},
      {source, "Vinyl flooring", "Thickness"},
      {sink, "Painted gypsum walls", "Material/air partition coefficient"},
      {sink, "Painted gypsum walls", "Diffusion coefficient in material"},
      {sink, "Painted gypsum walls", "Gas-phase mass-transfer coefficient"},
      {"Building", "", "Room volume"}};
  return {all.begin(), all.begin() + count};
}

// Argument: the number of inputs; 0 runs the model alone.
void BM_VinylYear(benchmark::State& state) {
  const ModelDocument vinyl = Vinyl();
  const int inputs = static_cast<int>(state.range(0));
  SolverSettings stiff;
  stiff.solver = Solver::kBdf;
  const std::atomic<bool> never{false};
  long long steps = 0, evaluations = 0;
  for (auto _ : state) {
    if (inputs == 0) {
      RunRequest request;
      request.source = vinyl;
      request.solving = stiff;
      request.keepSeries = true;
      const RunOutcome outcome = ExecuteRun(request, never);
      if (!outcome.ok()) state.SkipWithError(outcome.status.text().c_str());
      steps = outcome.run.steps;
      evaluations = outcome.run.evaluations;
    } else {
      SensitivityStudy study;
      const Status status = StudySensitivities(vinyl, Inputs(inputs), stiff, never, {}, study);
      if (!status.ok()) state.SkipWithError(status.text().c_str());
      steps = study.run.steps;
      evaluations = study.run.evaluations;
    }
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_VinylYear)
    ->ArgName("inputs")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace corvane
