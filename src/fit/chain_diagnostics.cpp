#include "fit/chain_diagnostics.h"

#include <algorithm>
#include <cmath>

#include "study/statistics.h"

namespace corvane {
namespace {

std::vector<double> Centred(const std::vector<double>& x) {
  const double mean = Mean(x);
  std::vector<double> centred(x.size());
  for (std::size_t t = 0; t < x.size(); ++t)
    centred[t] = x[t] - mean;
  return centred;
}

// sum_t y_t y_{t+lag}: the autocovariance at `lag` times the length.
double LaggedProduct(const std::vector<double>& y, std::size_t lag) {
  double sum = 0;
  for (std::size_t t = 0; t + lag < y.size(); ++t)
    sum += y[t] * y[t + lag];
  return sum;
}

double Variance(const std::vector<double>& x) {
  const double sd = StandardDeviation(x);
  return sd * sd;
}

}  // namespace

double IntegratedAutocorrelationTime(const std::vector<std::vector<double>>& series) {
  std::vector<std::vector<double>> centred;
  std::vector<double> zeroLag;
  for (const std::vector<double>& x : series) {
    centred.push_back(Centred(x));
    zeroLag.push_back(LaggedProduct(centred.back(), 0));
  }
  const std::size_t n = series.empty() ? 0 : series[0].size();
  double tau = 1;
  for (std::size_t lag = 1; lag < n; ++lag) {
    double rho = 0;
    int varying = 0;
    for (std::size_t k = 0; k < centred.size(); ++k)
      if (zeroLag[k] > 0) {
        rho += LaggedProduct(centred[k], lag) / zeroLag[k];
        ++varying;
      }
    if (varying == 0) return 1;
    tau += 2 * rho / varying;
    if (static_cast<double>(lag) >= kAutocorrelationWindow * tau) break;
  }
  return std::max(tau, 1e-300);
}

double SplitRHat(const std::vector<std::vector<double>>& chains) {
  std::vector<std::vector<double>> halves;
  for (const std::vector<double>& chain : chains) {
    const std::size_t h = chain.size() / 2;
    halves.emplace_back(chain.begin(), chain.begin() + h);
    halves.emplace_back(chain.end() - h, chain.end());
  }
  const double h = static_cast<double>(halves[0].size());
  std::vector<double> means, variances;
  for (const std::vector<double>& half : halves) {
    means.push_back(Mean(half));
    variances.push_back(Variance(half));
  }
  const double within = Mean(variances);
  const double between = h * Variance(means);
  if (!(within > 0)) return between > 0 ? INFINITY : 1;
  return std::sqrt(((h - 1) / h * within + between / h) / within);
}

ChainDiagnostics DiagnoseChain(const EnsembleChain& chain, int burnIn) {
  ChainDiagnostics d;
  d.acceptance = chain.acceptanceFraction();
  d.steps = std::max(chain.steps - burnIn, 0);
  if (d.steps < 4) return d;
  for (int i = 0; i < chain.dimensions; ++i) {
    std::vector<std::vector<double>> series(chain.walkers, std::vector<double>(d.steps));
    for (int k = 0; k < chain.walkers; ++k)
      for (int t = 0; t < d.steps; ++t)
        series[k][t] = chain.at(burnIn + t, k, i);
    const double tau = IntegratedAutocorrelationTime(series);
    d.autocorrelationTime.push_back(tau);
    d.effectiveSamples.push_back(static_cast<double>(chain.walkers) * d.steps / tau);
    d.splitRHat.push_back(SplitRHat(series));
  }
  return d;
}

}  // namespace corvane
