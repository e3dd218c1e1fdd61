#pragma once

// Model.sensitivity: the forward sensitivities of the model's outputs to
// inputs named as m[key] names them, solved by the stiff solver beside a run,
// as the table that sensitivities.csv (or sensitivities-absolute.csv) holds.

#include <pybind11/pybind11.h>

#include "python/python_model.h"
#include "python/python_run.h"

namespace corvane::python {

// `inputs` is a sequence of keys. Bad settings, rkf45 among them, raise
// ValueError; a name not found raises as m[key] does; a name that cannot be
// studied (a text, an input named twice) ValueError; a fault of the model or
// an input the model has no derivative by ModelError; a run that fails or is
// stopped Error. Ctrl-C raises KeyboardInterrupt.
pybind11::object ModelSensitivities(const Model& model, const pybind11::object& inputs,
                                    bool absolute, const RunOptions& options);

}  // namespace corvane::python
