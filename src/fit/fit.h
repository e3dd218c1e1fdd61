#pragma once

// A fit of a model's parameters to measurements: bounded least squares from
// one or more starts (the start values, then a Latin hypercube inside the
// bounds), the Jacobian from the sensitivity equations solved beside each run
// or by finite differences of runs on several threads, and the estimates
// with their uncertainty at the best solution.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "fit/fit_model.h"

namespace corvane {

struct FitProgress {
  int start = 0;  // 1-based
  int starts = 0;
  int iteration = 0;
  double sumOfSquares = 0;
  int runs = 0;
};

struct ParameterEstimate {
  std::string name;
  double value = 0;
  double standardError = 0;  // in the parameter's units (for a log scale, by the delta method)
  double low = 0;            // the 95 % interval, symmetric in the search scale
  double high = 0;
  bool logarithmic = false;
  bool atBound = false;
};

struct FitResult {
  std::vector<ParameterEstimate> estimates;
  std::vector<std::vector<double>> correlation;  // of the search-scale parameters
  std::vector<std::vector<double>> covariance;   // of the search-scale parameters
  std::vector<double> predicted;                 // at every measured point, series after series
  double sumOfSquares = 0;                       // of the weighted residuals
  double rSquared = 0;
  double rmse = 0;  // of the unweighted residuals
  double aic = 0;
  double conditionNumber = 0;
  int degreesOfFreedom = 0;
  int runs = 0;       // integrations of the model
  int jacobians = 0;  // Jacobians computed
  FitJacobian jacobian = FitJacobian::kDifferences;
  // The layers' grid of a fit with sensitivities: slices per layer of the
  // finest layer; for converged layers, how often the check at the estimates
  // refined the grid first chosen.
  int slicesPerLayer = kSlicesPerLayer;
  std::optional<SensitivityGrid> grid;  // the grid of a fit with sensitivities
  bool convergedGridChosen = false;  // false when stopped before the converged grid
  int refinements = 0;
  int iterations = 0;  // of the start that won
  int bestStart = 0;   // 1-based
  bool stopped = false;
  std::vector<std::string> warnings;

  std::vector<double> values() const;
};

// Runs the fit on `threads` threads. `stop` ends it after the iteration at
// hand with the best estimates so far (result.stopped). A fault: not one start
// could be run (the run's message).
Status RunFit(const FitModel& model, int threads, const std::atomic<bool>& stop,
              const std::function<void(const FitProgress&)>& progress, FitResult& result);

}  // namespace corvane
