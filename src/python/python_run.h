#pragma once

// Model.run: the run request of the command line's `run`, kept in memory. The
// rows come back as NumPy arrays, one table at a time: the times, the values
// (one row per output time) and the columns' headers with their units, as the
// full-precision CSV files name them.

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include "python/python_model.h"

namespace corvane::python {

struct RunArguments {
  std::string solver = "rkf45";
  std::string speed = "auto";
  pybind11::object rtol = pybind11::none();    // None, or a number or its text
  pybind11::object layers = pybind11::none();  // None, "model", "converged" or slices per layer
  pybind11::object stop = pybind11::none();    // an object with is_set(), or None
};

// Runs the model as it stands. A fault of the model raises ModelError; a run
// that fails numerically or is stopped gives its rows so far with its status.
pybind11::dict RunModel(const Model& model, const RunArguments& arguments);

}  // namespace corvane::python
