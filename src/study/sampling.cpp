#include "study/sampling.h"

#include <random>
#include <utility>

namespace corvane {
namespace {

// A probability in [0, 1) from the top 53 bits of one draw.
double Probability(std::mt19937_64& random) {
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// A random permutation of 0 .. n-1 (Fisher-Yates).
std::vector<int> Permutation(int n, std::mt19937_64& random) {
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i)
    order[i] = i;
  for (int i = n - 1; i > 0; --i)
    std::swap(order[i], order[random() % static_cast<std::uint64_t>(i + 1)]);
  return order;
}

// Each input's range of probabilities cut into n equal strata; every stratum
// gets one variant, chosen by a permutation per input, at a random point in it.
Samples LatinHypercube(const SamplingPlan& d, std::mt19937_64& random) {
  const int n = d.count;
  Samples samples(n, std::vector<double>(d.distributions.size()));
  for (std::size_t input = 0; input < d.distributions.size(); ++input) {
    const std::vector<int> strata = Permutation(n, random);
    for (int variant = 0; variant < n; ++variant) {
      const double u = (strata[variant] + Probability(random)) / n;
      samples[variant][input] = ValueAt(d.distributions[input], u);
    }
  }
  return samples;
}

Samples SimpleRandom(const SamplingPlan& d, std::mt19937_64& random) {
  Samples samples(d.count, std::vector<double>(d.distributions.size()));
  for (std::vector<double>& variant : samples)
    for (std::size_t input = 0; input < d.distributions.size(); ++input)
      variant[input] = ValueAt(d.distributions[input], Probability(random));
  return samples;
}

// Every combination of the lists; the last input changes fastest.
Samples Grid(const SamplingPlan& d) {
  Samples samples;
  std::vector<std::size_t> index(d.distributions.size(), 0);
  for (int variant = 0; variant < d.count; ++variant) {
    std::vector<double> values(d.distributions.size());
    for (std::size_t input = 0; input < d.distributions.size(); ++input)
      values[input] = d.distributions[input].values[index[input]];
    samples.push_back(std::move(values));
    for (std::size_t input = d.distributions.size(); input-- > 0;) {
      if (++index[input] < d.distributions[input].values.size()) break;
      index[input] = 0;
    }
  }
  return samples;
}

}  // namespace

Samples DrawSamples(const SamplingPlan& plan) {
  std::mt19937_64 random(plan.seed);
  switch (plan.method) {
    case SamplingMethod::kLatinHypercube:
      return LatinHypercube(plan, random);
    case SamplingMethod::kRandom:
      return SimpleRandom(plan, random);
    case SamplingMethod::kGrid:
      break;
  }
  return Grid(plan);
}

}  // namespace corvane
