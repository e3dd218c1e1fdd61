#pragma once

// The model of a fit, ready to run with any values of its parameters: the
// model document with the parameters' cells found, the measured series
// matched to the model's output columns, and the residuals of a run.

#include <atomic>
#include <string>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "fit/fit_description.h"
#include "fit/measurements.h"
#include "run/run_job.h"
#include "sensitivity/sensitivity_run.h"
#include "study/input_cells.h"

namespace corvane {

// A measured series and where the model's rows hold its column.
struct MatchedSeries {
  MeasuredSeries measured;
  bool fluxTable = false;
  int column = 0;
};

class FitModel {
 public:
  // Opens the model (into a copy of `labelled`, which holds the row labels),
  // finds the parameters' cells, reads the measurement files and matches
  // their columns. A fault names the file and line; nothing is run but a
  // compile. A file that cannot be read is an I/O failure, and `unreadable`,
  // when given, names it.
  static Status Make(const FitDescription& description, const ModelDocument& labelled,
                     FitModel& model, std::filesystem::path* unreadable = nullptr);

  int parameterCount() const { return static_cast<int>(inputs_.size()); }
  int pointCount() const { return pointCount_; }
  bool withSd() const { return withSd_; }
  const std::vector<MatchedSeries>& series() const { return series_; }
  const FitDescription& description() const { return description_; }
  // The parameter's unit, as its row label in the model's label set gives it
  // ("m2/h"); empty for a row without one.
  std::string parameterUnit(int parameter) const;

  // The document with the parameters set to `values`.
  ModelDocument WithValues(const std::vector<double>& values) const;

  // Runs the model with the parameters at `values` and gives its value at
  // every measured point, series after series. A run that does not complete
  // gives its fault.
  Status Predict(const std::vector<double>& values, const std::atomic<bool>& stop,
                 std::vector<double>& predicted) const;

  // The same on a fixed grid, by the stiff solver; with `derivatives` also
  // each prediction's derivative in each parameter, from the sensitivity
  // equations: derivatives[i * parameters + k] = d predicted_i / d value_k.
  Status Predict(const std::vector<double>& values, const SensitivityGrid& grid,
                 SensitivityAccuracy accuracy, const std::atomic<bool>& stop,
                 std::vector<double>& predicted, std::vector<double>* derivatives) const;

  // The grid a converged run of the model with the parameters at `values`
  // settles on.
  Status FindConvergedGrid(const std::vector<double>& values, const std::atomic<bool>& stop,
                           SensitivityGrid& grid, ResolutionReached& reached) const;

  // The weighted residuals of the predictions: sqrt(weight) * (predicted -
  // measured) / sd, with sd 1 where the file gives none.
  std::vector<double> Residuals(const std::vector<double>& predicted) const;
  // Each residual's factor sqrt(weight) / sd.
  std::vector<double> ResidualScales() const;

 private:
  FitDescription description_;
  ModelDocument document_;
  std::vector<FoundInput> inputs_;  // per parameter
  std::vector<MatchedSeries> series_;
  int pointCount_ = 0;
  bool withSd_ = false;
};

// Writes `values`, one per parameter of the description, into `document`
// (the model open in the window, say), each parameter's cells found there as
// the fit found them in its own model. A parameter the document lacks is a
// fault, and then nothing is written.
Status ApplyEstimates(const FitDescription& description, const std::vector<double>& values,
                      ModelDocument& document);

}  // namespace corvane
