// Model.sensitivity.

#include "python/bindings.h"
#include "python/python_sensitivity.h"

namespace corvane::python {

namespace py = pybind11;

void BindSensitivity(py::module_& module) {
  py::class_<Model>(py::object(module.attr("Model")))
      .def(
          "sensitivity",
          [](const Model& model, const py::object& inputs, bool absolute, const py::object& solver,
             const py::object& rtol, const py::object& layers, const py::object& stop) {
            return ModelSensitivities(model, inputs, absolute,
                                      {solver, py::str("auto"), rtol, layers, stop});
          },
          py::arg("inputs"), py::kw_only(), py::arg("absolute") = false,
          py::arg("solver") = Solver::kBdf, py::arg("rtol") = py::none(),
          py::arg("layers") = py::none(), py::arg("stop") = py::none(),
          "The sensitivities of every output to `inputs`, a list of input names as m[...] takes "
          "them, solved beside a run of the model as it stands by the stiff solver, without "
          "holding the GIL. A DataFrame (a NumPy structured array without pandas) with a row per "
          "output column and time: \"time (h)\", \"output\" (the column's header, \"Air "
          "(ug/m3)\") and a column per input headed \"component: row\" (the field alone for the "
          "Building and Conditions pages), holding the normalised coefficients d ln y / d ln p "
          "(NaN where the output is 0), or dy/dp when `absolute`. rtol and layers as for run(); "
          "solver \"rkf45\" raises ValueError. A name not found raises KeyError; a text, or an "
          "input named twice, ValueError; an input the model has no derivative by (a removal "
          "time, say) ModelError; a run that fails numerically, or is stopped by a set `stop` "
          "event, Error. Ctrl-C stops it and raises KeyboardInterrupt.");
}

}  // namespace corvane::python
