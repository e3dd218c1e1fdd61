#pragma once

// Draws the values of sampled inputs for every variant: a Latin hypercube,
// simple random sampling, the full grid of lists, or paired lists (variant i
// takes the i-th value of every list). The random numbers come
// from a seeded 64-bit Mersenne Twister turned into probabilities by our own
// arithmetic, so that a seed gives the same samples on every platform.

#include <cstdint>
#include <random>
#include <vector>

#include "study/distribution.h"

namespace corvane {

// A probability in [0, 1) from the top 53 bits of one draw.
double Probability(std::mt19937_64& random);

enum class SamplingMethod { kLatinHypercube, kRandom, kGrid, kPaired };

struct SamplingPlan {
  SamplingMethod method = SamplingMethod::kLatinHypercube;
  int count = 0;  // variants; for the grid the product of the lists' lengths, paired their length
  std::uint64_t seed = 1;
  std::vector<Distribution> distributions;  // one per input, all lists for grid and paired
};

// Draws the variants' values one variant after the other, so that a plan of
// a million variants need not hold them all: the grid and simple random
// sampling hold nothing per variant (paired lists are the samples), the
// Latin hypercube its strata (one integer per variant and input).
class SampleDrawer {
 public:
  explicit SampleDrawer(const SamplingPlan& plan);

  int count() const { return plan_.count; }
  // The values of the next variant, one per input; plan.count calls in all.
  void Next(std::vector<double>& values);

 private:
  SamplingPlan plan_;
  int next_ = 0;
  std::vector<std::mt19937_64> random_;   // one stream per input (Latin) or one for all
  std::vector<std::vector<int>> strata_;  // Latin hypercube: strata[input][variant]
  std::vector<std::size_t> gridIndex_;    // grid: each list's index for the next variant
};

// samples[variant][input], for plan.count variants.
using Samples = std::vector<std::vector<double>>;

Samples DrawSamples(const SamplingPlan& plan);

}  // namespace corvane
