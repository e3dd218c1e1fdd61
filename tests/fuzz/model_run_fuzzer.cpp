// Model file bytes through a very short run: the reader, the compiler, the
// rates of every component in the run loop with RKF45, the output tables, the
// CSV text and the write-back of the final state into the document.
//
// Two caps keep an input cheap, so that a stiff model (diffusion coefficients
// of 0.36 m²/h and more, which is slow but no fault) is no hang: the run is
// one output interval of at most 0.0001 h, and after kEvaluationBudget
// evaluations the derivative is zero, which lets the integrator end the
// interval at once.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "engine/model_derivatives.h"
#include "engine/run_loop.h"
#include "fuzz_model.h"
#include "output/csv_files.h"
#include "output/output_row_builder.h"
#include "output/output_tables.h"
#include "output/write_back.h"
#include "run/run_request.h"
#include "support/rkf45_runs.h"

using namespace corvane;

namespace {

constexpr double kLongestInterval = 1e-4;  // h
constexpr int kEvaluationBudget = 10000;

class BudgetedDerivatives final : public DerivativeSystem {
 public:
  explicit BudgetedDerivatives(const model_t& model) : model_(model) {}
  int size() const override { return model_.size(); }
  void EvalDerivatives(double t, const double* y, double* yp) const override {
    if (left_ > 0) {
      --left_;
      model_.EvalDerivatives(t, y, yp);
    } else {
      std::fill(yp, yp + size(), 0.0);
    }
  }
  std::vector<double> SwitchTimes() const override { return model_.SwitchTimes(); }

 private:
  ModelDerivatives model_;
  mutable int left_ = kEvaluationBudget;
};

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
  OutputRowBuilder rows(model.model, model.outputOptions);
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) { tables.Receive(rows.Build(y, t)); };
  const BudgetedDerivatives derivatives(model.model);
  const std::atomic<bool> stop{false};
  const RunResult result = RunOutputIntervals(derivatives, model.model.Np, model.model.dt, model.y,
                                              RunSpeed(RunRequest{}, model.model), callbacks, stop);
  if (tables.hasConcentration()) CsvText(tables.concentration, "/fuzz/m.csv", "now");
  if (tables.hasFlux()) CsvText(tables.flux, "/fuzz/m(Rate).csv", "now");
  if (result.end == RunEnd::kCompleted && CanWriteBack(model.model)) {
    WriteBackState(model.model, model.y, document);
    ModelFileBytes(document);
  }
  return 0;
}
