#pragma once

#include <optional>

#include "common/fault_location.h"
#include "compiler/model_records.h"
#include "document/model_document.h"

namespace corvane {

inline constexpr const char* kCompilationSuccessful = "Compilation successful.";
inline constexpr const char* kVoidModel = "The model is void -- it does nothing.";

// The outcome of the compile command. `outcome` is "OK" or the first fault with
// its location. `compiled` is present whenever the model was built: on success,
// and for a void model (which compiles, but is reported as a fault). A failed
// check or a cell that is not a number produces no compiled model, so whoever
// holds the previous compile keeps it.
struct CompileResult {
  CheckOutcome outcome;
  std::optional<CompiledModel> compiled;
};

// Runs the model checks, builds the compiled model and its initial state, and
// applies the void-model test.
CompileResult CompileModel(const ModelDocument& document);

}  // namespace corvane
