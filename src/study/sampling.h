#pragma once

// Draws the values of sampled inputs for every variant: a Latin hypercube,
// simple random sampling, or the full grid of lists. The random numbers come
// from a seeded 64-bit Mersenne Twister turned into probabilities by our own
// arithmetic, so that a seed gives the same samples on every platform.

#include <cstdint>
#include <vector>

#include "study/distribution.h"

namespace corvane {

enum class SamplingMethod { kLatinHypercube, kRandom, kGrid };

struct SamplingPlan {
  SamplingMethod method = SamplingMethod::kLatinHypercube;
  int count = 0;  // variants; for the grid the product of the lists' lengths
  std::uint64_t seed = 1;
  std::vector<Distribution> distributions;  // one per input, all lists for the grid
};

// samples[variant][input], for plan.count variants.
using Samples = std::vector<std::vector<double>>;

Samples DrawSamples(const SamplingPlan& plan);

}  // namespace corvane
