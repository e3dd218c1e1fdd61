// Output tables format every value of every row; this measures the formats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/number_format.h"

namespace {

std::vector<double> SampleValues() {
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i)
    values.push_back(std::pow(10.0, (i % 40) - 20) * (1 + i / 997.0));
  return values;
}

void BM_FormatExponent(benchmark::State& state) {
  auto values = SampleValues();
  for (auto _ : state)
    for (double v : values)
      benchmark::DoNotOptimize(corvane::FormatExponent(v, 4, 2));
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatExponent);

void BM_FormatGeneral(benchmark::State& state) {
  auto values = SampleValues();
  for (auto _ : state)
    for (double v : values)
      benchmark::DoNotOptimize(corvane::FormatGeneral(v, 4, 3));
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatGeneral);

}  // namespace
