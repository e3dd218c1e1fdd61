#pragma once

// corvane.fit: a fit run here from its description file, as `corvane-cli fit`
// runs it, and what came of it: the core's FitResult, the report the fit's
// folder gets, the files written there when one was given, and the tables of
// estimates.csv, fitted.csv and the correlations as frames built from the
// fit's numbers; with a posterior, its samples and summary too, and the log
// posterior itself, so that other samplers can be compared with ours.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "fit/fit.h"
#include "fit/posterior.h"

namespace corvane::python {

struct FitRun {
  std::shared_ptr<const FitModel> model;
  FitResult result;
  std::optional<PosteriorResult> posterior;    // when the description asks for one
  std::string report;                          // fit-report.txt
  std::vector<std::filesystem::path> written;  // in the order written
  pybind11::object estimates;                  // estimates.csv's columns
  pybind11::object fitted;                     // fitted.csv's columns
  pybind11::object correlation;                // rows and columns by parameter
  pybind11::object samples;                    // posterior.csv's columns, or None
  pybind11::object posteriorSummary;           // per sampled quantity, or None

  std::string Repr() const;
  // The log posterior at x on the sampler's coordinates; runs the model.
  double LogPosterior(const std::vector<double>& x) const;
};

FitRun RunFitDescription(const std::filesystem::path& description,
                         const std::optional<std::filesystem::path>& out, std::optional<int> jobs,
                         bool saveModel, const pybind11::object& stopEvent);

}  // namespace corvane::python
