// The compiled part of the Python package `corvane`; the package's Python
// part (corvane/__init__.py) builds on it and makes its tables DataFrames.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "python/program_files.h"
#include "python/python_errors.h"
#include "python/python_model.h"
#include "python/python_run.h"
#include "python/python_studies.h"

namespace py = pybind11;
using namespace corvane::python;

PYBIND11_MODULE(_corvane, module) {
  module.doc() = "Corvane's models, runs, sweeps and fits (the compiled part of corvane)";
  module.attr("__version__") = CORVANE_VERSION;
  RegisterErrors();

  module.def(
      "demo_folder", [] { return Program().folders.demos; },
      "The folder of the demonstration models.");

  py::class_<Model>(module, "Model")
      .def(py::init<>(), "A new model, as File > New makes it.")
      .def(py::init<const std::filesystem::path&>(), py::arg("path"), "The model in a file.")
      .def_property_readonly("path", &Model::path, "The model's file, or None for a new model.")
      .def_property_readonly("closed", &Model::closed)
      .def("close", &Model::Close, "Closes the model; using it afterwards raises ValueError.")
      .def("save", &Model::Save, py::arg("path") = py::none(),
           "Writes the model file: to `path`, or to the model's own file.")
      .def("check", &Model::Check,
           "Runs the model checks and the compile; raises ModelError for a fault.")
      .def("__getitem__", &Model::Get)
      .def("__setitem__", &Model::Set)
      .def_static("tables", &Model::Tables, "The titles of the model's component tables.")
      .def(
          "table",
          [](const Model& model, const py::handle& table) {
            return py::module_::import("corvane._frames")
                .attr("table_frame")(model.TableTexts(table));
          },
          py::arg("table"),
          "A component table's texts, given by title or index: a DataFrame with the row labels "
          "as index and one column per component (a NumPy array of texts without pandas).")
      .def("copy", &Model::Copy, "An independent copy of the model.")
      .def("__copy__", &Model::Copy)
      .def("__deepcopy__", [](const Model& model, const py::object&) { return model.Copy(); })
      .def("__repr__", &Model::Repr)
      .def("__enter__", [](const py::object& self) { return self; })
      .def("__exit__", [](Model& model, const py::args&) { model.Close(); })
      .def(
          "run",
          [](const Model& model, const std::string& solver, const std::string& speed,
             const py::object& rtol, const py::object& layers, const py::object& stop) {
            py::dict raw = RunModel(model, {solver, speed, rtol, layers, stop});
            return py::module_::import("corvane._results").attr("Run")(raw);
          },
          py::arg("solver") = "rkf45", py::kw_only(), py::arg("speed") = "auto",
          py::arg("rtol") = py::none(), py::arg("layers") = py::none(),
          py::arg("stop") = py::none(),
          "Runs the model as it stands, without the GIL; Ctrl-C stops the run and raises "
          "KeyboardInterrupt, a set `stop` event ends it with the status \"stopped\". solver: "
          "\"rkf45\" or \"bdf\"; speed (rkf45): \"auto\", \"normal\", \"slow\" or "
          "\"very-slow\"; rtol (bdf): the relative tolerance; layers (bdf): \"specified\", "
          "\"converged\" or slices per layer.");

  module.def("_sweep", &RunSweep, py::arg("description"), py::arg("out"), py::arg("jobs"),
             py::arg("stop"));
  module.def("_fit", &RunFitDescription, py::arg("description"), py::arg("out"), py::arg("jobs"),
             py::arg("save_model"), py::arg("stop"));
}
