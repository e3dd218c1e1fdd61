#pragma once

// A fit's Bayesian posterior, sampled by the affine-invariant ensemble
// sampler from the least-squares estimates: the priors of the parameters
// times a Gaussian likelihood of the measurements, with their standard
// deviations, or, for measurements without them, with a noise standard
// deviation sampled as one more parameter (its prior uniform in its
// logarithm). Each density is one run of the model, on the grid the fit ran on.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "common/status.h"
#include "fit/chain_diagnostics.h"
#include "fit/fit.h"
#include "fit/fit_model.h"

namespace corvane {

// The name of the sampled noise standard deviation.
inline constexpr const char* kNoiseSd = "noise sd";

// The warnings' limits: a chain shorter than this many autocorrelation times,
// or fewer effective samples, or a split R-hat above this, is not to be trusted.
inline constexpr double kLeastAutocorrelationTimes = 50;
inline constexpr double kLeastEffectiveSamples = 200;
inline constexpr double kLargestRHat = 1.1;

// One sampled quantity over the kept samples, in its own units.
struct PosteriorSummary {
  std::string name;
  double mean = 0;
  double median = 0;
  double low = 0;   // 2.5 %
  double high = 0;  // 97.5 %
};

struct PosteriorResult {
  std::vector<std::string> names;  // the parameters, then kNoiseSd when sampled
  bool noiseSampled = false;
  int walkers = 0;
  int steps = 0;  // done
  int stepsAsked = 0;
  int burnIn = 0;
  int thin = 1;
  bool stopped = false;
  // The kept samples: every thin-th step after the burn-in, every walker.
  std::vector<int> sampleWalker;          // 1-based
  std::vector<int> sampleStep;            // 1-based
  std::vector<double> sampleValues;       // [sample][name], in the parameters' units
  std::vector<double> logPosterior;       // per sample
  ChainDiagnostics diagnostics;           // of the search-scale chain after the burn-in
  std::vector<PosteriorSummary> summary;  // per name
  long long runs = 0;
  long long failedRuns = 0;
  std::vector<std::string> warnings;

  std::size_t sampleCount() const { return logPosterior.size(); }
  double value(std::size_t sample, std::size_t name) const {
    return sampleValues[sample * names.size() + name];
  }
};

// The log posterior, up to a constant, on the sampler's coordinates: each
// parameter's search-scale value (its decimal logarithm on a log scale),
// then the decimal logarithm of the noise sd when that is sampled. Each call
// runs the model; calls may come from several threads at once. A run that
// fails gives -infinity.
class PosteriorDensity {
 public:
  // `model`, `fit` and `stop` must outlive the density.
  PosteriorDensity(const FitModel& model, const FitResult& fit, const std::atomic<bool>& stop);

  bool noiseSampled() const { return unmeasuredSd_ > 0; }
  int dimensions() const;
  long long runs() const { return runs_; }
  long long failures() const { return failures_; }

  double operator()(const std::vector<double>& x) const;

  // The noise sd the fit's residuals imply, in its decimal logarithm, and
  // the standard deviation of that logarithm in its posterior.
  void NoiseEstimate(double& logSigma, double& spread) const;

 private:
  double LogLikelihood(const std::vector<double>& residuals, double logSigma) const;

  const FitModel& model_;
  const FitResult& fit_;
  const std::atomic<bool>& stop_;
  std::vector<bool> withSd_;  // per measured point
  int unmeasuredSd_ = 0;      // points without a measured sd
  mutable std::atomic<long long> runs_{0};
  mutable std::atomic<long long> failures_{0};
};

struct PosteriorProgress {
  int step = 0;
  int steps = 0;
  double acceptance = 0;
};

// Samples the posterior of `fit` (its estimates and covariance) as the
// model's description asks (its [posterior] table; the defaults when it has
// none), `threads` runs at a time. `stop` ends it with the samples of the
// steps done (result.stopped). A fault: the walkers could not be started.
Status SamplePosterior(const FitModel& model, const FitResult& fit, int threads,
                       const std::atomic<bool>& stop,
                       const std::function<void(const PosteriorProgress&)>& progress,
                       PosteriorResult& result);
// The same with settings of the caller's (as the window's user chose them).
Status SamplePosterior(const FitModel& model, const FitResult& fit,
                       const PosteriorSettings& settings, int threads,
                       const std::atomic<bool>& stop,
                       const std::function<void(const PosteriorProgress&)>& progress,
                       PosteriorResult& result);

}  // namespace corvane
