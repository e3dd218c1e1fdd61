#pragma once

// The mass-flux table: "time" and one column per component that exchanges with
// the room air (layers, double layers, surface sinks, dust, airborne
// particles), in ug/m2/h, one row per output time.

#include <span>
#include <vector>

#include "compiler/model_records.h"
#include "document/string_grid.h"
#include "output/output_row.h"

namespace corvane {

// Rows of the table for Np output points: Np + 3, at least 22.
int FluxTableRows(int Np);

// Sizes and heads the table (components + 2 columns, the last one empty); sets
// nextRow to 1.
void LayoutFluxTable(const model_t& model, StringGrid& table, int& nextRow);

// The value columns of the table (all but the time and the empty last one).
std::vector<OutputColumn> FluxColumns(const model_t& model);

// The fluxes at time t, one per component in table order, into `values`.
void FluxValues(const y_type& y, const model_t& model, double t, std::span<double> values);

// Writes the row of values for time t at nextRow + 1 and increments nextRow.
void WriteFluxValues(std::span<const double> values, StringGrid& table, int& nextRow, double t);

// Writes the row for time t at nextRow + 1 and increments nextRow.
void WriteFluxRow(const y_type& y, const model_t& model, StringGrid& table, int& nextRow, double t);

}  // namespace corvane
