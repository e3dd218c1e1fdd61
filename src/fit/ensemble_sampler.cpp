#include "fit/ensemble_sampler.h"

#include <cmath>
#include <random>
#include <string>

#include "common/parallel_for.h"
#include "study/sampling.h"

namespace corvane {
namespace {

// One walker's proposal: the partner it stretches from and the stretch z,
// drawn from g(z) ~ 1/sqrt(z) on [1/a, a] by inverting its distribution, and
// the probability its acceptance is tested against.
struct Proposal {
  int partner = 0;
  double z = 1;
  double u = 0;
};

Proposal Draw(std::mt19937_64& random, int partners, double a) {
  Proposal p;
  p.partner = static_cast<int>(random() % static_cast<std::uint64_t>(partners));
  const double r = Probability(random);
  p.z = ((a - 1) * r + 1) * ((a - 1) * r + 1) / a;
  p.u = Probability(random);
  return p;
}

Status CheckStart(const LogDensity& logDensity, const std::vector<std::vector<double>>& start,
                  int threads, const std::atomic<bool>& stop, std::vector<double>& densities) {
  const std::size_t n = start.size();
  const std::size_t d = n ? start[0].size() : 0;
  if (n < 2 * d || n % 2 != 0 || n < 4)
    return Status::Fault(
        "the walkers must be an even number of at least twice the parameters "
        "and at least 4; there are " +
        std::to_string(n));
  for (const std::vector<double>& x : start)
    if (x.size() != d) return Status::Fault("a walker's start has the wrong size");
  densities.resize(n);
  ParallelFor(n, threads, [&](std::size_t k) { densities[k] = logDensity(start[k]); });
  for (std::size_t k = 0; k < n && !stop; ++k) {
    if (!std::isfinite(densities[k]))
      return Status::Fault("walker " + std::to_string(k + 1) + " starts where the density is zero");
  }
  return Status::Ok();
}

}  // namespace

double EnsembleChain::acceptanceFraction() const {
  long long sum = 0;
  for (long long a : accepted)
    sum += a;
  const double moves = static_cast<double>(walkers) * steps;
  return moves > 0 ? static_cast<double>(sum) / moves : 0;
}

Status RunEnsemble(const LogDensity& logDensity, const std::vector<std::vector<double>>& start,
                   const EnsembleSettings& settings, const std::atomic<bool>& stop,
                   const EnsembleProgress& progress, EnsembleChain& chain) {
  std::vector<double> density;
  if (Status checked = CheckStart(logDensity, start, settings.threads, stop, density);
      !checked.ok())
    return checked;
  const int n = static_cast<int>(start.size());
  const int d = static_cast<int>(start[0].size());
  const int half = n / 2;
  chain = EnsembleChain{};
  chain.walkers = n;
  chain.dimensions = d;
  chain.accepted.assign(n, 0);
  chain.positions.reserve(static_cast<std::size_t>(settings.steps) * n * d);
  chain.logDensity.reserve(static_cast<std::size_t>(settings.steps) * n);

  std::vector<std::vector<double>> walkers = start;
  std::vector<std::vector<double>> proposed(half, std::vector<double>(d));
  std::vector<double> proposedDensity(half);
  std::vector<Proposal> proposals(half);
  std::mt19937_64 random(settings.seed);
  for (int step = 0; step < settings.steps && !stop; ++step) {
    // The first half moves against the second, then the second against the
    // first as it now stands.
    for (int moving = 0; moving < 2; ++moving) {
      const int first = moving * half, others = (1 - moving) * half;
      for (int k = 0; k < half; ++k) {
        proposals[k] = Draw(random, half, settings.stretch);
        const std::vector<double>& x = walkers[first + k];
        const std::vector<double>& partner = walkers[others + proposals[k].partner];
        for (int i = 0; i < d; ++i)
          proposed[k][i] = partner[i] + proposals[k].z * (x[i] - partner[i]);
      }
      ParallelFor(half, settings.threads,
                  [&](std::size_t k) { proposedDensity[k] = logDensity(proposed[k]); });
      // Densities cut short by a stop are not the density: the step is not kept.
      if (stop) return Status::Ok();
      for (int k = 0; k < half; ++k) {
        const double change =
            (d - 1) * std::log(proposals[k].z) + proposedDensity[k] - density[first + k];
        if (std::isfinite(proposedDensity[k]) && std::log(proposals[k].u) < change) {
          walkers[first + k] = proposed[k];
          density[first + k] = proposedDensity[k];
          ++chain.accepted[first + k];
        }
      }
    }
    for (int k = 0; k < n; ++k) {
      chain.positions.insert(chain.positions.end(), walkers[k].begin(), walkers[k].end());
      chain.logDensity.push_back(density[k]);
    }
    chain.steps = step + 1;
    if (progress) progress(chain.steps);
  }
  return Status::Ok();
}

}  // namespace corvane
