#pragma once

// The derivative of a run's output rows in each parameter: the change of the
// row along the state's sensitivity (a central difference along it) plus the
// direct change through the parameter (the rows of the neighbour models at
// the same state). Allocates nothing per row.

#include <vector>

#include "compiler/model_records.h"
#include "output/output_row_builder.h"

namespace corvane {

class RowDerivatives {
 public:
  // The models (which must outlive this object) give rows of the chosen
  // tables; above[i] and below[i] are parameter i's neighbours, at a
  // distance of widths[i]. `magnitudes` holds a typical size of each state
  // variable, none of them 0.
  RowDerivatives(const model_t& base, const std::vector<const model_t*>& above,
                 const std::vector<const model_t*>& below, std::vector<double> widths,
                 std::vector<double> magnitudes, OutputOptionSet options);

  const std::vector<OutputColumn>& concentrationColumns() const;
  const std::vector<OutputColumn>& fluxColumns() const;

  // The row at (t, y) into `concentration` and `flux`.
  void Row(double t, const y_type& y, std::vector<double>& concentration,
           std::vector<double>& flux);
  // The derivative of that row in parameter i, whose state sensitivities are s.
  void Derivative(int i, double t, const y_type& y, const double* s,
                  std::vector<double>& concentration, std::vector<double>& flux);

 private:
  OutputRowBuilder base_;
  std::vector<OutputRowBuilder> above_;
  std::vector<OutputRowBuilder> below_;
  std::vector<double> widths_;
  std::vector<double> magnitudes_;
  y_type shifted_;
  std::vector<double> upConcentration_, upFlux_;
};

}  // namespace corvane
