#include "python/python_values.h"

namespace corvane::python {

namespace py = pybind11;

std::string TypeName(const py::handle& object) {
  return py::str(py::type::handle_of(object).attr("__name__")).cast<std::string>();
}

bool IsInteger(const py::handle& object) {
  return py::isinstance<py::int_>(object) && !py::isinstance<py::bool_>(object);
}

}  // namespace corvane::python
