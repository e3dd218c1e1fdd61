// Model file bytes through a very short run: the reader, the compiler, the
// run loop with the rates of every component, the output tables, the CSV
// text and the write-back of the final state into the document.
//
// The simulated time is capped at one output interval of at most 0.0001 h,
// so that a stiff model (diffusion coefficients of 0.36 m²/h and more), which
// is slow but no fault, costs the fuzzer no more than a few milliseconds.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "fuzz_model.h"
#include "output/csv_files.h"
#include "output/output_tables.h"
#include "output/write_back.h"
#include "run/run_job.h"

using namespace corvane;

namespace {

constexpr double kLongestInterval = 1e-4;  // h

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ModelDocument document = fuzz::LabelledDocument();
  if (!ParseModel(std::string_view(reinterpret_cast<const char*>(data), size), document).ok())
    return 0;
  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return 0;
  CompiledModel& model = *compiled.compiled;
  model.model.Np = std::min(model.model.Np, 1);
  model.model.dt = std::min(model.model.dt, kLongestInterval);
  model.model.t1 = model.model.Np * model.model.dt;

  OutputTables tables;
  tables.Layout(model.model, model.outputOptions);
  const std::atomic<bool> stop{false};
  const RunJob job{ChooseSpeed(SpeedChoice::kAutomatic, model.model), {&tables}, {}};
  const RunResult result = RunModel(model, job, stop);
  if (tables.hasConcentration()) CsvText(tables.concentration, "/fuzz/m.csv", "now");
  if (tables.hasFlux()) CsvText(tables.flux, "/fuzz/m(Rate).csv", "now");
  if (result.end == RunEnd::kCompleted && CanWriteBack(model.model)) {
    WriteBackState(model.model, model.y, document);
    ModelFileBytes(document);
  }
  return 0;
}
