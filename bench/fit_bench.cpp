// A three-parameter fit (a board's initial concentration, diffusion and
// partition coefficients) of a chamber of 31 state variables (the board and
// two sorbing wall materials of ten slices each, and the air) to 50 noisy
// measured points, from one start and from four, on two threads: the time
// (wall and processor), the runs per fit and the time per run. Arguments:
// starts; the Jacobian (0 from sensitivities, 1 by differences); the layers
// (0 the model's ten slices, 1 converged).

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
  const std::string options =
      std::string(state.range(1) ? "jacobian = \"differences\"\n" : "") +
      (state.range(2) ? "layers = \"converged\"\n" : "");
  Must(ParseFitDescription(options + test::SlabFitToml(static_cast<int>(state.range(0))),
                           folder / "fit.toml", description));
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
  state.counters["K"] = result.estimates.empty() ? 0 : result.estimates[2].value;
  state.counters["slices"] = result.slicesPerLayer;
  state.counters["jacobians"] = result.jacobians;
  state.counters["iterations"] = result.iterations;
  fs::remove_all(folder);
}
BENCHMARK(BM_ChamberFit)
    ->ArgNames({"starts", "differences", "converged"})
    ->ArgsProduct({{1, 4}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_ChamberFit)
    ->ArgNames({"starts", "differences", "converged"})
    ->ArgsProduct({{1, 4}, {0, 1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace corvane
