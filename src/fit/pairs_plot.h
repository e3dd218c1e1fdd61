#pragma once

// The pairs plot of a posterior as an SVG drawing: each sampled quantity's
// histogram on the diagonal, the samples of every pair as a scatter below
// it and their correlation above it, each quantity on its own scale (a log
// scale drawn in the decimal logarithm, labelled in values).

#include <string>

#include "fit/fit_model.h"
#include "fit/posterior.h"

namespace corvane {

// The number of samples the scatters show at most (evenly spread over the
// kept ones), so that the drawing stays small.
inline constexpr std::size_t kMostScatterPoints = 2000;

std::string PairsPlotSvg(const FitModel& model, const PosteriorResult& posterior);

}  // namespace corvane
