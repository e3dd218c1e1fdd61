#pragma once

// How far a sampler's chain can be trusted: the acceptance fraction, the
// integrated autocorrelation time of each coordinate (the walkers'
// autocorrelation functions averaged, summed up to Sokal's automatic window),
// the effective sample size it implies, and the split R-hat of Gelman et al.
// over the walkers' chains cut in halves.

#include <vector>

#include "fit/ensemble_sampler.h"

namespace corvane {

// Sokal's window: the sum stops at the first lag M with M >= c tau(M).
inline constexpr double kAutocorrelationWindow = 5;

struct ChainDiagnostics {
  double acceptance = 0;
  int steps = 0;                            // after the burn-in
  std::vector<double> autocorrelationTime;  // per coordinate, in steps
  std::vector<double> effectiveSamples;     // walkers * steps / time
  std::vector<double> splitRHat;
};

// The integrated autocorrelation time of the series `walkers` walkers hold,
// series[walker][step], all of one length: 1 + 2 sum of the mean of the
// walkers' normalised autocorrelations. A series that does not vary has 1.
double IntegratedAutocorrelationTime(const std::vector<std::vector<double>>& series);

// Split R-hat of the chains, chains[chain][step], each cut into halves.
double SplitRHat(const std::vector<std::vector<double>>& chains);

// The diagnostics of the chain's steps from `burnIn` on.
ChainDiagnostics DiagnoseChain(const EnsembleChain& chain, int burnIn);

}  // namespace corvane
