#pragma once

#include <string>

#include "compiler/model_records.h"
#include "document/model_document.h"

namespace corvane {

inline constexpr const char* kNothingToWriteBack =
    "This model does not contain the data types that can be saved after simulation.";

// True when the model has something whose state the tables hold: a diffusional
// layer or a surface sink.
bool CanWriteBack(const model_t& model);

// Writes a state back into the document as its new initial state: the slices
// of every diffusional layer, every surface sink and the air. An encapsulant
// becomes an ordinary top layer, and the duration returns to 100 hours, so that
// a later run continues from this state with time counted from 0.
void WriteBackState(const model_t& model, const y_type& y, ModelDocument& document);

// "Current model has been updated with concentrations at t = ... (h)".
std::string WriteBackConfirmation(double time);

}  // namespace corvane
