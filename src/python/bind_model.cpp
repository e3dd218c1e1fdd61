// corvane.Model and corvane.demo_folder.

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "python/bindings.h"
#include "python/program_files.h"
#include "python/python_model.h"

namespace corvane::python {

namespace py = pybind11;
namespace fs = std::filesystem;

void BindModel(py::module_& module) {
  module.def(
      "demo_folder", [] { return Program().folders.demos; },
      "The folder of the demonstration models and their sweep and fit descriptions.");

  py::class_<Model>(module, "Model",
                    "A room model open in Python. Its inputs are named as in sweep descriptions: "
                    "m[table, component, row], or m[page, field] for the fields of the "
                    "Building and Conditions pages. Changes stay in memory until save().")
      .def(py::init(
               [](const std::optional<fs::path>& path) { return path ? Model(*path) : Model(); }),
           py::arg("path") = py::none(),
           "The model in the .svoc file `path`; without a path, a new model as File > New "
           "makes it.")
      .def_property_readonly("path", &Model::path,
                             "The model's file (absolute), or None for a new model.")
      .def_property_readonly("closed", &Model::closed, "Whether close() was called.")
      .def("close", &Model::Close, "Closes the model; using it afterwards raises ValueError.")
      .def("save", &Model::Save, py::arg("path") = py::none(),
           "Writes the model file: to `path`, which the model then belongs to, or to the "
           "model's own file.")
      .def("check", &Model::Check,
           "Runs the model checks and the compile; raises ModelError for a fault.")
      .def("__getitem__", &Model::Get, py::arg("key"),
           "The input that `key` names: (table, component, row), the table by title, page "
           "title or grid name, the component by name or index (0 the first, -1 the last), the "
           "row by label with or without its unit; or (\"Building\" or \"Conditions\", field). "
           "A number as a float, a text as a str, an empty cell as None. Raises KeyError for a "
           "name not found, IndexError for an index out of range.")
      .def("__setitem__", &Model::Set, py::arg("key"), py::arg("value"),
           "Writes the input that `key` names (as for reading): a finite number into a row of "
           "numbers, stored as the shortest text that reads back as the same number, or one "
           "line of text into a row of texts. Raises TypeError for a value of the wrong kind, "
           "ValueError for NaN, infinity or a line break.")
      .def_static("tables", &Model::Tables, "The titles of a model's component tables.")
      .def("table", &Model::Table, py::arg("table"),
           "A component table's texts, the table given by title, grid name or index: a "
           "DataFrame with the row labels as index and a column per component (a NumPy "
           "structured array without pandas).")
      .def("copy", &Model::Copy, "An independent copy of the model.")
      .def("__copy__", &Model::Copy, "An independent copy of the model.")
      .def(
          "__deepcopy__", [](const Model& model, const py::object&) { return model.Copy(); },
          py::arg("memo"), "An independent copy of the model.")
      .def("__repr__", &Model::Repr, "The model's file name, or that it is new or closed.")
      .def(
          "__enter__", [](const py::object& self) { return self; },
          "The model itself, closed when the with block ends.")
      .def(
          "__exit__", [](Model& model, const py::args&) { model.Close(); }, "Closes the model.");
}

}  // namespace corvane::python
