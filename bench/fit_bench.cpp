// A three-parameter fit (a board's initial concentration, diffusion and
// partition coefficients) of a chamber of 31 state variables (the board and
// two sorbing wall materials of ten slices each, and the air) to 50 noisy
// measured points, from one start and from four, on two threads: the time,
// the runs per fit and the time per run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "fit/fit.h"
#include "must.h"
#include "shell/row_labels.h"
#include "support/chamber_fit.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void BM_ChamberFit(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("corvane-fit-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ModelDocument chamber = test::ChamberModel();
  for (std::vector<std::string> sink :
       {std::vector<std::string>{"S", "Wall coating", "0.8", "0.0001", "50", "1e-9", "0.36", "Top",
                                 "n.a."},
        std::vector<std::string>{"S", "Gasket", "0.01", "0.003", "500", "1e-8", "0.36", "Top",
                                 "n.a."}}) {
    sink.insert(sink.end(), 10, "0");
    AddComponent(chamber, TableId::SK1, sink);
  }
  Must(WriteModel(folder / "chamber.svoc", chamber));
  Must(WriteFileAtomically(folder / "data.csv",
                           test::MeasurementCsv(test::AirSeries(chamber), 0.02, 2026)));
  ModelDocument labelled;
  Must(LoadRowLabels(labelled, fs::path(CORVANE_DATA) / "int" / "sub0"));
  FitDescription description;
  Must(ParseFitDescription(test::SlabFitToml(static_cast<int>(state.range(0))), folder / "fit.toml",
                           description));
  FitModel model;
  const Status made = FitModel::Make(description, labelled, model);
  if (!made.ok()) state.SkipWithError(made.text().c_str());
  const CompileResult compiled = CompileModel(chamber);
  state.counters["variables"] = compiled.compiled ? compiled.compiled->model.dim : 0;
  FitResult result;
  const std::atomic<bool> never{false};
  for (auto _ : state)
    Must(RunFit(model, 2, never, {}, result));
  state.counters["runs"] = result.runs;
  state.counters["ms_per_run"] =
      benchmark::Counter(result.runs * state.iterations() * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["R2"] = result.rSquared;
  fs::remove_all(folder);
}
BENCHMARK(BM_ChamberFit)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace corvane
