#pragma once

// The two output tables of a run as text, laid out before it and filled with
// a row at time 0 and at each output time.

#include "compiler/model_records.h"
#include "document/string_grid.h"
#include "output/output_row.h"

namespace corvane {

struct OutputTables : RowReceiver {
  StringGrid concentration{1, 1};  // Grid_O
  int concentrationRow = 0;        // last row written
  StringGrid flux{1, 1};           // Grid_X
  int fluxRow = 0;
  OutputOptionSet options;

  bool hasConcentration() const;
  bool hasFlux() const { return options.test(kMassFluxOption); }

  // Clears both tables entirely and lays out the ones the options choose.
  void Layout(const model_t& model, OutputOptionSet chosen);
  // Writes the row into each chosen table, in its number formats.
  void Receive(const OutputRow& row) override;
};

}  // namespace corvane
