#pragma once

// Parameter sets drawn from a fit's results. From its posterior samples when
// it has them: each draw takes a whole sample (uniformly, with replacement),
// so that the parameters' correlations stay. Otherwise from the fit's
// Gaussian: a multivariate normal with the estimates as its mean and the
// covariance of the search-scale values, drawn in the search scale through
// the covariance's Cholesky factor and taken back to values (10^x on a log
// scale).
//
// A Gaussian draw can leave the range in which a parameter means anything: a
// parameter on a linear scale can come out at zero or below where its
// estimate is positive (a negative partition coefficient or volume). Such a
// draw is not clipped, which would heap draws on the boundary, but drawn
// again as a whole: the draws follow the Gaussian truncated to the values
// whose signs are those of the estimates. A parameter on a log scale is
// always positive.
//
// The random numbers come from a seeded 64-bit Mersenne Twister turned into
// probabilities and normal deviates by our own arithmetic, so that a seed
// gives the same draws on every platform.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/status.h"
#include "predict/fit_folder.h"

namespace corvane {

struct ParameterDraws {
  std::vector<std::vector<double>> values;  // [draw][parameter], in the parameters' own units
  bool fromPosterior = false;
  int redrawn = 0;  // Gaussian draws outside the parameters' meaningful range, drawn again
};

// The lower triangular L with L L^T = covariance. A covariance that is only
// semidefinite (parameters fully correlated) gets zero columns where it has
// no variance left; nothing when it is no covariance at all.
std::optional<std::vector<std::vector<double>>> CholeskyFactor(
    const std::vector<std::vector<double>>& covariance);

// Draws `count` parameter sets. A fault: a covariance that is none, or a
// Gaussian that lies mostly outside the meaningful range.
Status DrawParameters(const FitFolder& fit, int count, std::uint64_t seed, ParameterDraws& draws);

}  // namespace corvane
