#pragma once

// Draws the values of the varied inputs for every variant: a Latin hypercube,
// simple random sampling, or the full grid of lists. The random numbers come
// from a seeded 64-bit Mersenne Twister turned into probabilities by our own
// arithmetic, so that a seed gives the same samples on every platform.

#include <vector>

#include "sweep/sweep_description.h"

namespace corvane {

// samples[variant][input], for description.variants variants.
using Samples = std::vector<std::vector<double>>;

Samples DrawSamples(const SweepDescription& description);

}  // namespace corvane
