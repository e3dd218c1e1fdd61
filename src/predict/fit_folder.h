#pragma once

// The results a fit left in its folder, as a prediction draws from them:
// estimates.csv (each parameter's name, estimate and scale), covariance.csv
// (the covariance of the search-scale values: the decimal logarithm on a log
// scale) and, when the fit sampled its posterior, posterior.csv (one row per
// kept sample: "walker", "step", a column per parameter in its own units,
// maybe "noise sd", and "log posterior").

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace corvane {

struct FittedParameter {
  std::string name;  // as estimates.csv names it: "Board: Diffusion coefficient in material"
  double estimate = 0;
  bool logarithmic = false;
};

struct FitFolder {
  std::vector<FittedParameter> parameters;
  // The covariance of the search-scale values; none where there is a posterior.
  std::vector<std::vector<double>> covariance;
  // The posterior samples, one row each, a value per parameter in the order
  // of `parameters`; empty when the fit sampled none.
  std::vector<std::vector<double>> posterior;
};

// Reads the fit's files in `folder`: covariance.csv only where posterior.csv
// holds no samples, for only the Gaussian needs it. A fault sets `faulty` to the file at
// fault, its text naming the line ("line N: ..."); a folder without
// estimates.csv holds no results, a fault of the folder itself.
Status ReadFitFolder(const std::filesystem::path& folder, FitFolder& fit,
                     std::filesystem::path& faulty);

}  // namespace corvane
