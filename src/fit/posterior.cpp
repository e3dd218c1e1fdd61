/*
 * Samples the posterior of a fit's parameters with an ensemble sampler and summarises what it
 * finds. PosteriorDensity is the log density the sampler calls: each parameter's log prior in its
 * search scale plus a Gaussian log likelihood from one model run. It may add one more dimension,
 * the log10 of a noise sd shared by residuals without measured deviations. SamplePosterior builds
 * the density and draws walker starts around the fit's estimates. It then runs RunEnsemble, keeps
 * thinned samples after the burn-in, diagnoses the chain, summarises each quantity and gathers
 * warnings. The run and failure counts come from counters the const call operator updates during
 * sampling.
 */
#include "fit/posterior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "common/number_format.h"
#include "study/distribution.h"
#include "study/sampling.h"
#include "study/statistics.h"

namespace corvane {
namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// The walkers' starts: a Gaussian ball around the estimates, a tenth of
// their standard errors wide (of the search range where the fit gives none),
// redrawn where a prior refuses it.
std::vector<std::vector<double>> Starts(const FitModel& model, const FitResult& fit,
                                        const PosteriorDensity& posterior, int walkers,
                                        std::uint64_t seed) {
  const std::vector<FitParameter>& parameters = model.description().parameters;
  std::vector<double> centre, width;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const ScaledRange& range = parameters[k].range;
    // Centres sit in the search scale, where the sampler moves, not in the parameters' units.
    centre.push_back(range.ToScale(fit.estimates[k].value));
    const double se = std::sqrt(fit.covariance[k][k]);
    // The width is a tenth of the standard error; a missing or non-positive error falls back to
    // 1e-4 of the search range.
    width.push_back(std::isfinite(se) && se > 0 ? 0.1 * se : 1e-4 * (range.high() - range.low()));
  }
  if (posterior.noiseSampled()) {
    double logSigma = 0, spread = 0;
    // The noise coordinate is centred on the fit's own estimate of log10 sigma.
    posterior.NoiseEstimate(logSigma, spread);
    centre.push_back(logSigma);
    width.push_back(0.1 * spread);
  }
  // Seeded from the caller, so the same seed gives the same starts.
  std::mt19937_64 random(seed);
  std::vector<std::vector<double>> starts;
  for (int w = 0; w < walkers; ++w) {
    std::vector<double> x(centre.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
      double logPrior = 0;
      for (std::size_t k = 0; k < centre.size(); ++k) {
        // The floor keeps NormalQuantile finite if Probability returns 0.
        x[k] = centre[k] + width[k] * NormalQuantile(std::max(Probability(random), 1e-300));
        if (k < parameters.size())
          logPrior += LogPrior(parameters[k].prior, parameters[k].range, x[k]);
      }
      // Only parameters have priors, so the noise coordinate never causes a redraw.
      if (std::isfinite(logPrior)) break;
      // If all 100 attempts are refused, this reset leaves the walker starting at the centre
      // itself.
      x = centre;
    }
    starts.push_back(x);
  }
  return starts;
}

// The kept samples, in the parameters' units: every thin-th step after the
// burn-in.
void KeepSamples(const EnsembleChain& chain, const FitModel& model, PosteriorResult& result) {
  const std::vector<FitParameter>& parameters = model.description().parameters;
  // For example, a burn-in of 500, a thin of 10 and 2000 steps keep steps 500, 510, ..., 1990: 150
  // rows per walker.
  for (int step = result.burnIn; step < chain.steps; step += result.thin)
    for (int w = 0; w < chain.walkers; ++w) {
      // Walker and step are stored counting from 1.
      result.sampleWalker.push_back(w + 1);
      result.sampleStep.push_back(step + 1);
      for (int i = 0; i < chain.dimensions; ++i) {
        const double x = chain.at(step, w, i);
        result.sampleValues.push_back(i < static_cast<int>(parameters.size())
                                          ? parameters[i].range.FromScale(x)
                                          : std::pow(10.0, x));
      }
      result.logPosterior.push_back(
          chain.logDensity[static_cast<std::size_t>(step) * chain.walkers + w]);
    }
}

void Summarise(PosteriorResult& result) {
  const std::size_t n = result.sampleCount();
  for (std::size_t i = 0; i < result.names.size() && n > 0; ++i) {
    std::vector<double> values(n);
    for (std::size_t s = 0; s < n; ++s)
      values[s] = result.value(s, i);
    const double mean = Mean(values);
    std::sort(values.begin(), values.end());
    // Stores the mean, the median and the 2.5 % and 97.5 % percentiles, a central 95 % interval.
    result.summary.push_back({result.names[i], mean, PercentileOfSorted(values, 0.5),
                              PercentileOfSorted(values, 0.025),
                              PercentileOfSorted(values, 0.975)});
  }
}

std::string Short(double value) {
  return FormatGeneral(value, 3, 2);
}

void Warn(PosteriorResult& result) {
  const ChainDiagnostics& d = result.diagnostics;
  if (d.autocorrelationTime.empty())
    result.warnings.push_back(
        "Too few steps after the burn-in to judge the chain: run more steps.");
  const auto longest = std::max_element(d.autocorrelationTime.begin(), d.autocorrelationTime.end());
  // This is the index of the quantity with the longest autocorrelation time, named in the message.
  const std::size_t worst = longest - d.autocorrelationTime.begin();
  if (longest != d.autocorrelationTime.end() && d.steps < kLeastAutocorrelationTimes * *longest)
    result.warnings.push_back("The chain is shorter than 50 autocorrelation times: " +
                              std::to_string(d.steps) + " steps after the burn-in, and \"" +
                              result.names[worst] + "\" has one of " + Short(*longest) +
                              " steps. The autocorrelation times, and the effective samples "
                              "drawn from them, are uncertain: run more steps.");
  for (std::size_t i = 0; i < d.effectiveSamples.size(); ++i) {
    if (d.effectiveSamples[i] < kLeastEffectiveSamples)
      result.warnings.push_back("\"" + result.names[i] + "\" has only " +
                                Short(d.effectiveSamples[i]) +
                                " effective samples (under 200): run more steps or walkers.");
    if (d.splitRHat[i] > kLargestRHat)
      result.warnings.push_back("\"" + result.names[i] + "\" has a split R-hat of " +
                                FormatFixed(d.splitRHat[i], 3, 2) +
                                " (above 1.1): the walkers have not mixed; run more steps.");
  }
  // Runs ended by the stop flag are not in failedRuns.
  if (result.failedRuns > 0)
    result.warnings.push_back(std::to_string(result.failedRuns) + " of " +
                              std::to_string(result.runs) +
                              " runs failed; the moves that needed them were refused.");
  if (result.stopped)
    result.warnings.push_back("Stopped after " + std::to_string(result.steps) + " of " +
                              std::to_string(result.stepsAsked) + " steps.");
}

}  // namespace

PosteriorDensity::PosteriorDensity(const FitModel& model, const FitResult& fit,
                                   const std::atomic<bool>& stop)
    : model_(model), fit_(fit), stop_(stop) {
  for (const MatchedSeries& s : model.series())
    for (std::size_t i = 0; i < s.measured.points.size(); ++i) {
      withSd_.push_back(s.measured.withSd);
      // Counts the points without a measured sd; all of them share the one sampled noise
      // deviation.
      unmeasuredSd_ += !s.measured.withSd;
    }
}

int PosteriorDensity::dimensions() const {
  return model_.parameterCount() + (noiseSampled() ? 1 : 0);
}

double PosteriorDensity::operator()(const std::vector<double>& x) const {
  const std::vector<FitParameter>& parameters = model_.description().parameters;
  double logPrior = 0;
  std::vector<double> values(parameters.size());
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    logPrior += LogPrior(parameters[k].prior, parameters[k].range, x[k]);
    values[k] = parameters[k].range.FromScale(x[k]);
  }
  // A point the prior refuses skips the model run, so it adds to neither runs nor failures.
  if (!std::isfinite(logPrior)) return kMinusInfinity;
  std::vector<double> predicted;
  ++runs_;
  const Status ran = fit_.grid
                         ? model_.Predict(values, *fit_.grid, SensitivityAccuracy::kControlled,
                                          stop_, predicted, nullptr)
                         : model_.Predict(values, stop_, predicted);
  if (!ran.ok()) {
    // A run cut short by the stop flag is not counted as a failure.
    failures_ += !stop_;
    return kMinusInfinity;
  }
  // When noise is sampled it is the last coordinate; otherwise 0 gives sigma = 1.
  return logPrior + LogLikelihood(model_.Residuals(predicted), noiseSampled() ? x.back() : 0);
}

// Gaussian: -r^2 / 2 for a residual already divided by its measured sd;
// -ln(sigma) - r^2 / (2 sigma^2) for one without, sigma = 10^logSigma.
double PosteriorDensity::LogLikelihood(const std::vector<double>& residuals,
                                       double logSigma) const {
  // For example, a logSigma of -1 gives sigma = 0.1.
  const double sigma = std::pow(10.0, logSigma);
  double measured = 0, unmeasured = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i)
    (withSd_[i] ? measured : unmeasured) += residuals[i] * residuals[i];
  // The -N ln(sigma) term is the normalisation over the N unmeasured residuals; the measured
  // residuals' normalisation does not depend on x and is left out.
  const double value = -0.5 * measured - 0.5 * unmeasured / (sigma * sigma) -
                       static_cast<double>(unmeasuredSd_) * std::log(sigma);
  // Overflow or NaN becomes minus infinity, so the sampler refuses the point.
  return std::isfinite(value) ? value : kMinusInfinity;
}

void PosteriorDensity::NoiseEstimate(double& logSigma, double& spread) const {
  const std::vector<double> residuals = model_.Residuals(fit_.predicted);
  double squares = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i)
    if (!withSd_[i]) squares += residuals[i] * residuals[i];
  // Gives log10 of the RMS of the unmeasured residuals at the fit, with a floor against log of
  // zero. For example, four residuals whose squares sum to 0.04 give sqrt(0.01) = 0.1, so logSigma
  // = -1.
  logSigma = std::log10(std::sqrt(std::max(squares, 1e-300) / unmeasuredSd_));
  // The spread is the approximate standard error of log10 sigma from N residuals, 1 / (ln 10
  // sqrt(2N)); N = 50 gives about 0.043.
  spread = 1 / (std::log(10.0) * std::sqrt(2.0 * unmeasuredSd_));
}

Status SamplePosterior(const FitModel& model, const FitResult& fit, int threads,
                       const std::atomic<bool>& stop,
                       const std::function<void(const PosteriorProgress&)>& progress,
                       PosteriorResult& result) {
  // Settings come from the fit description, or defaults when it has none.
  return SamplePosterior(model, fit, model.description().posterior.value_or(PosteriorSettings{}),
                         threads, stop, progress, result);
}

Status SamplePosterior(const FitModel& model, const FitResult& fit,
                       const PosteriorSettings& settings, int threads,
                       const std::atomic<bool>& stop,
                       const std::function<void(const PosteriorProgress&)>& progress,
                       PosteriorResult& result) {
  const FitDescription& d = model.description();
  const PosteriorDensity posterior(model, fit, stop);
  PosteriorResult r;
  for (const ParameterEstimate& e : fit.estimates)
    r.names.push_back(e.name);
  r.noiseSampled = posterior.noiseSampled();
  if (r.noiseSampled) r.names.push_back(kNoiseSd);
  // A non-positive walker count means choosing a default from the number of sampled quantities.
  r.walkers =
      settings.walkers > 0 ? settings.walkers : DefaultWalkers(static_cast<int>(r.names.size()));
  r.stepsAsked = settings.steps;
  r.burnIn = settings.burnIn;
  r.thin = settings.thin;

  EnsembleSettings sampling;
  sampling.steps = settings.steps;
  sampling.seed = d.seed;
  sampling.threads = threads;
  EnsembleChain chain;
  // The lambda captures posterior by reference; posterior lives until this function returns, after
  // RunEnsemble ends.
  const LogDensity density = [&](const std::vector<double>& x) { return posterior(x); };
  const Status ran = RunEnsemble(
      density, Starts(model, fit, posterior, r.walkers, d.seed + 1), sampling, stop,
      [&](int step) {
        if (progress) progress({step, settings.steps, chain.acceptanceFraction()});
      },
      chain);
  if (!ran.ok()) return ran;
  r.steps = chain.steps;
  // A chain shorter than asked means the stop flag ended it.
  r.stopped = chain.steps < settings.steps;
  r.runs = posterior.runs();
  r.failedRuns = posterior.failures();
  // The clip keeps the burn-in within the steps taken; a stopped chain shorter than the burn-in
  // keeps no samples.
  r.burnIn = std::min(r.burnIn, r.steps);
  KeepSamples(chain, model, r);
  r.diagnostics = DiagnoseChain(chain, r.burnIn);
  Summarise(r);
  Warn(r);
  // The caller's result is replaced only on success; a sampler error returns earlier and leaves it
  // untouched.
  result = std::move(r);
  return Status::Ok();
}

}  // namespace corvane
