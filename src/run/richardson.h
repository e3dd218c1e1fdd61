#pragma once

// Richardson extrapolation of the answers of two grids, one with twice the
// sub-slices of the other. The slicing error of the layers falls with the
// square of the sub-slice size, so the extrapolation cancels its leading term
// and leaves an error that falls far faster as the grids are refined.

#include "compiler/model_records.h"
#include "output/series_recorder.h"

namespace corvane {

inline constexpr double kSlicingErrorOrder = 2;

// fine + (fine - coarse) / (2^order - 1), row by row and column by column.
// The row at the start is the fine grid's own: there the step between a face
// and the air has no limit to converge to. Where `nonNegative` and the
// extrapolation would fall below zero (a front that neither grid resolves
// yet, deep in a layer), the fine grid's value stands.
RecordedTable Extrapolated(const RecordedTable& coarse, const RecordedTable& fine,
                           bool nonNegative);

// The same for a state, every variable of which is a non-negative amount.
y_type ExtrapolatedState(const y_type& coarse, const y_type& fine);

}  // namespace corvane
