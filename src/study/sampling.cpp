#include "study/sampling.h"

#include <random>
#include <utility>

namespace corvane {
double Probability(std::mt19937_64& random) {
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

namespace {

// A random permutation of 0 .. n-1 (Fisher-Yates).
std::vector<int> Permutation(int n, std::mt19937_64& random) {
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i)
    order[i] = i;
  for (int i = n - 1; i > 0; --i)
    std::swap(order[i], order[random() % static_cast<std::uint64_t>(i + 1)]);
  return order;
}

}  // namespace

// The Latin hypercube cuts each input's range of probabilities into n equal
// strata; every stratum gets one variant, chosen by a permutation per input,
// at a random point in it. The draws come in the order of a whole draw (each
// input's permutation, then its n points), so each input gets its own stream,
// set where its points start.
SampleDrawer::SampleDrawer(const SamplingPlan& plan) : plan_(plan) {
  std::mt19937_64 random(plan.seed);
  switch (plan.method) {
    case SamplingMethod::kLatinHypercube:
      for (std::size_t input = 0; input < plan.distributions.size(); ++input) {
        strata_.push_back(Permutation(plan.count, random));
        random_.push_back(random);
        random.discard(static_cast<unsigned long long>(plan.count));
      }
      break;
    case SamplingMethod::kRandom:
      random_.push_back(random);
      break;
    case SamplingMethod::kGrid:
      gridIndex_.assign(plan.distributions.size(), 0);
      break;
    case SamplingMethod::kPaired:
      break;
  }
}

void SampleDrawer::Next(std::vector<double>& values) {
  const std::vector<Distribution>& inputs = plan_.distributions;
  values.resize(inputs.size());
  switch (plan_.method) {
    case SamplingMethod::kLatinHypercube:
      for (std::size_t input = 0; input < inputs.size(); ++input) {
        const double u = (strata_[input][next_] + Probability(random_[input])) / plan_.count;
        values[input] = ValueAt(inputs[input], u);
      }
      break;
    case SamplingMethod::kRandom:
      for (std::size_t input = 0; input < inputs.size(); ++input)
        values[input] = ValueAt(inputs[input], Probability(random_[0]));
      break;
    case SamplingMethod::kGrid:
      // Every combination of the lists; the last input changes fastest.
      for (std::size_t input = 0; input < inputs.size(); ++input)
        values[input] = inputs[input].values[gridIndex_[input]];
      for (std::size_t input = inputs.size(); input-- > 0;) {
        if (++gridIndex_[input] < inputs[input].values.size()) break;
        gridIndex_[input] = 0;
      }
      break;
    case SamplingMethod::kPaired:
      for (std::size_t input = 0; input < inputs.size(); ++input)
        values[input] = inputs[input].values[next_];
      break;
  }
  ++next_;
}

Samples DrawSamples(const SamplingPlan& plan) {
  SampleDrawer drawer(plan);
  Samples samples(plan.count);
  for (std::vector<double>& variant : samples)
    drawer.Next(variant);
  return samples;
}

}  // namespace corvane
