#pragma once

// A compiled model on a finer grid of its diffusional layers: each slice is cut
// into equal sub-slices, with the same equations, exchanges and exposure, and
// every state variable after a layer moves up to make room. The map back gives
// the model's own state from the fine one, so that outputs keep their columns.

#include <vector>

#include "compiler/model_records.h"

namespace corvane {

struct RefinedModel {
  CompiledModel compiled;  // the fine model, starting from the same state
  // For each variable of the original model (index in y): its first variable
  // in the fine state and how many there are (its sub-slices, or 1).
  std::vector<int> first;
  std::vector<int> count;
  // Each fine variable's share of its original variable's depth (1 for a
  // variable that is not a slice), at its place in the fine state.
  std::vector<double> share;
  // Per variable of the original model: its sub-slices differ in thickness,
  // so that it is averaged back by `share`.
  std::vector<char> graded;
};

// The model with every slice of every layer cut into `subSlices` equal
// sub-slices, each starting at its slice's concentration. Graded, a slice next
// to a face slice much thinner than itself is cut instead into sub-slices that
// grow from the face slice's own sub-slices, doubling every `subSlices` of
// them, so that the steep profile behind a face is resolved as finely as the
// face slice is.
RefinedModel RefineLayers(const CompiledModel& model, int subSlices, bool graded = false);

// The original model's state from the fine state: a slice is the average of
// its sub-slices (they are equally thick, so this is the average over the
// slice's depth), every other variable is taken as it is. Allocates nothing.
void ProjectState(const RefinedModel& refined, const double* fine, double* original);

}  // namespace corvane
