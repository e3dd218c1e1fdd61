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

void OutputTables::Receive(const OutputRow& row) {
  if (hasConcentration())
    WriteConcentrationValues(row.concentration, options, concentrationRow, concentration, row.t);
  if (hasFlux()) WriteFluxValues(row.flux, flux, fluxRow, row.t);
}

}  // namespace corvane
