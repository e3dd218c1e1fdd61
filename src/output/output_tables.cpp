#include "output/output_tables.h"

#include "output/concentration_table.h"
#include "output/flux_table.h"

namespace corvane {

bool OutputTables::hasConcentration() const {
  return HasConcentrationOutput(options);
}

void OutputTables::Layout(const model_t& model, OutputOptionSet chosen) {
  options = chosen;
  concentration = StringGrid(1, 1);
  flux = StringGrid(1, 1);
  concentrationRow = 0;
  fluxRow = 0;
  if (hasConcentration()) LayoutConcentrationTable(model, options, concentration, concentrationRow);
  if (hasFlux()) LayoutFluxTable(model, flux, fluxRow);
}

void OutputTables::WriteRows(const model_t& model, const y_type& y, double t) {
  if (hasConcentration())
    WriteConcentrationRow(y, model, options, concentrationRow, concentration, t);
  if (hasFlux()) WriteFluxRow(y, model, flux, fluxRow, t);
}

}  // namespace corvane
