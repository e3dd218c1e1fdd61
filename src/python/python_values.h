#pragma once

// What the module asks of the Python values it is given: the name of their
// type for messages, and whether they are whole numbers (bools are not).

#include <string>

#include <pybind11/pybind11.h>

namespace corvane::python {

// "float", "NoneType".
std::string TypeName(const pybind11::handle& object);

bool IsInteger(const pybind11::handle& object);

}  // namespace corvane::python
