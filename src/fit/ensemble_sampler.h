#pragma once

// The affine-invariant ensemble sampler with the stretch move (Goodman and
// Weare, 2010): walkers move along lines through a walker of the other half
// of the ensemble, so the sampler needs no tuning to the scale or the
// correlations of the density. Each half of the ensemble is moved at once,
// its densities evaluated on several threads; every random number is drawn
// on the calling thread first, so a seed gives the same chain on any number
// of threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/status.h"

namespace corvane {

// The logarithm of an unnormalised density; -infinity where it is zero (or
// cannot be evaluated). Called from several threads at once.
using LogDensity = std::function<double(const std::vector<double>& x)>;

struct EnsembleSettings {
  int steps = 0;
  double stretch = 2;  // the stretch move's scale a: z in [1/a, a]
  std::uint64_t seed = 1;
  int threads = 1;
};

// The walkers' positions and log densities at every step done.
struct EnsembleChain {
  int walkers = 0;
  int dimensions = 0;
  int steps = 0;                    // done
  std::vector<double> positions;    // [step][walker][dimension]
  std::vector<double> logDensity;   // [step][walker]
  std::vector<long long> accepted;  // per walker

  double at(int step, int walker, int dimension) const {
    return positions[(static_cast<std::size_t>(step) * walkers + walker) * dimensions + dimension];
  }
  // Accepted moves per move proposed, over all walkers.
  double acceptanceFraction() const;
};

// Told after each step: the steps done.
using EnsembleProgress = std::function<void(int step)>;

// Runs `settings.steps` steps from `start` (one position per walker, an even
// number of at least twice the dimensions, each of finite density). `stop`
// ends it: the chain keeps the steps completed before it. A fault: a start
// refused.
Status RunEnsemble(const LogDensity& logDensity, const std::vector<std::vector<double>>& start,
                   const EnsembleSettings& settings, const std::atomic<bool>& stop,
                   const EnsembleProgress& progress, EnsembleChain& chain);

}  // namespace corvane
