#pragma once

// Computes the numbers of each output row of a run from the state vector: the
// columns of the chosen tables are fixed once, and each row is written into
// buffers sized for them, so a row costs no allocation.

#include <vector>

#include "compiler/model_records.h"
#include "output/output_row.h"

namespace corvane {

class OutputRowBuilder {
 public:
  OutputRowBuilder(const model_t& model, OutputOptionSet options);

  bool hasConcentration() const { return concentrationChosen_; }
  bool hasFlux() const { return fluxChosen_; }
  const std::vector<OutputColumn>& concentrationColumns() const { return concentrationColumns_; }
  const std::vector<OutputColumn>& fluxColumns() const { return fluxColumns_; }

  // The row for time t; its values stay valid until the next call.
  OutputRow Build(const y_type& y, double t);

 private:
  const model_t& model_;
  OutputOptionSet options_;
  bool concentrationChosen_;
  bool fluxChosen_;
  std::vector<OutputColumn> concentrationColumns_;
  std::vector<OutputColumn> fluxColumns_;
  std::vector<double> concentration_;
  std::vector<double> flux_;
};

}  // namespace corvane
