#include "sensitivity/row_derivatives.h"

#include <algorithm>
#include <cmath>

#include "engine/parameter_differences.h"

namespace corvane {
namespace {

void Copy(const OutputRow& row, std::vector<double>& concentration, std::vector<double>& flux) {
  concentration.assign(row.concentration.begin(), row.concentration.end());
  flux.assign(row.flux.begin(), row.flux.end());
}

// into = (into - other) / width, element by element.
void Difference(std::vector<double>& into, std::span<const double> other, double width) {
  for (std::size_t c = 0; c < into.size(); ++c)
    into[c] = (into[c] - other[c]) / width;
}

// into += (a - b) / width.
void AddDifference(std::vector<double>& into, std::span<const double> a, std::span<const double> b,
                   double width) {
  for (std::size_t c = 0; c < into.size(); ++c)
    into[c] += (a[c] - b[c]) / width;
}

}  // namespace

RowDerivatives::RowDerivatives(const model_t& base, const std::vector<const model_t*>& above,
                               const std::vector<const model_t*>& below, std::vector<double> widths,
                               std::vector<double> magnitudes, OutputOptionSet options)
    : base_(base, options),
      widths_(std::move(widths)),
      magnitudes_(std::move(magnitudes)),
      shifted_(magnitudes_.size()) {
  above_.reserve(above.size());
  below_.reserve(below.size());
  for (std::size_t i = 0; i < above.size(); ++i) {
    above_.emplace_back(*above[i], options);
    below_.emplace_back(*below[i], options);
  }
}

const std::vector<OutputColumn>& RowDerivatives::concentrationColumns() const {
  return base_.concentrationColumns();
}

const std::vector<OutputColumn>& RowDerivatives::fluxColumns() const {
  return base_.fluxColumns();
}

void RowDerivatives::Row(double t, const y_type& y, std::vector<double>& concentration,
                         std::vector<double>& flux) {
  Copy(base_.Build(y, t), concentration, flux);
}

void RowDerivatives::Derivative(int i, double t, const y_type& y, const double* s,
                                std::vector<double>& concentration, std::vector<double>& flux) {
  const std::size_t n = y.size();
  double largest = 0;
  for (std::size_t j = 0; j < n; ++j)
    largest = std::max(largest, std::fabs(s[j]) / std::max(std::fabs(y[j]), magnitudes_[j]));
  concentration.assign(base_.concentrationColumns().size(), 0.0);
  flux.assign(base_.fluxColumns().size(), 0.0);
  if (largest > 0) {
    // Along the sensitivity: a central difference, each variable moved by
    // at most the directional step relative to its size.
    const double step = kDirectionalStep / largest;
    for (std::size_t j = 0; j < n; ++j)
      shifted_[j] = y[j] + step * s[j];
    Copy(base_.Build(shifted_, t), upConcentration_, upFlux_);
    for (std::size_t j = 0; j < n; ++j)
      shifted_[j] = y[j] - step * s[j];
    const OutputRow down = base_.Build(shifted_, t);
    concentration = upConcentration_;
    flux = upFlux_;
    Difference(concentration, down.concentration, 2 * step);
    Difference(flux, down.flux, 2 * step);
  }
  // Through the parameter itself.
  Copy(above_[i].Build(y, t), upConcentration_, upFlux_);
  const OutputRow down = below_[i].Build(y, t);
  AddDifference(concentration, upConcentration_, down.concentration, widths_[i]);
  AddDifference(flux, upFlux_, down.flux, widths_[i]);
}

}  // namespace corvane
