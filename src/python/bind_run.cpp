// corvane.RunResult and Model.run.

#include <pybind11/stl.h>

#include "python/bindings.h"
#include "python/python_run.h"

namespace corvane::python {

namespace py = pybind11;

void BindRun(py::module_& module) {
  py::class_<ModelRun>(module, "RunResult",
                       "What Model.run gives: how the run ended, its account and its tables. A "
                       "run that did not complete keeps its rows so far.")
      .def_property_readonly(
          "status", [](const ModelRun& run) { return run.status; },
          "How the run ended: a RunStatus.")
      .def_readonly("failure", &ModelRun::failure,
                    "The solver's reason for a numeric failure; \"\" for any other status.")
      .def_property_readonly("ok", &ModelRun::ok, "Whether the status is RunStatus.OK.")
      .def_property_readonly(
          "solver", [](const ModelRun& run) { return run.start.solver; }, "The Solver used.")
      .def_property_readonly(
          "solver_name", [](const ModelRun& run) { return SolverName(run.start); },
          "The solver as the status window names it: \"RKF45 at normal speed\", \"Stiff "
          "solver (CVODE BDF)\".")
      .def_property_readonly("speed", &ModelRun::speed,
                             "The speed RKF45 ran at: NORMAL, SLOW or VERY_SLOW (AUTO chooses "
                             "one of the first two); NORMAL for the stiff solver, which has "
                             "none.")
      .def_readonly("points", &ModelRun::points, "The output points written after time 0.")
      .def_readonly("reached", &ModelRun::reached, "The time of the last row, h.")
      .def_readonly("seconds", &ModelRun::seconds, "How long the run took, s.")
      .def_readonly("steps", &ModelRun::steps, "The solver's steps.")
      .def_readonly("slices_per_layer", &ModelRun::slicesPerLayer,
                    "The slices per layer of the finest layer run, when finer layers than the "
                    "model's were asked for; else None.")
      .def_readonly("estimated_error", &ModelRun::estimatedError,
                    "The error estimated to be left in the rows, when converged layers were "
                    "asked for; else None.")
      .def_readonly("layers_converged", &ModelRun::layersConverged,
                    "Whether the grids met the tolerance before the finest one, when converged "
                    "layers were asked for (the command line's \"converged\" or \"not "
                    "converged\"); else None.")
      .def_property_readonly(
          "concentrations", [](ModelRun& run) { return run.concentrations.Frame(); },
          "The concentrations: a DataFrame indexed by \"time (h)\", a column per output "
          "column headed as in the full-precision CSV files (\"Air (ug/m3)\"), with no "
          "columns when the model's output options leave the table out. Without pandas, a "
          "NumPy structured array with the time as its first field.")
      .def_property_readonly(
          "fluxes", [](ModelRun& run) { return run.fluxes.Frame(); },
          "The mass fluxes, as the concentrations are laid out.")
      .def("__repr__", &ModelRun::Repr,
           "The status, the time reached, the solver and the time taken.");

  py::class_<Model>(py::object(module.attr("Model")))
      .def(
          "run",
          [](const Model& model, const py::object& solver, const py::object& speed,
             const py::object& rtol, const py::object& layers, const py::object& stop) {
            return RunModel(model, {solver, speed, rtol, layers, stop});
          },
          py::arg("solver") = Solver::kRkf45, py::kw_only(),
          py::arg("speed") = SpeedChoice::kAutomatic, py::arg("rtol") = py::none(),
          py::arg("layers") = py::none(), py::arg("stop") = py::none(),
          "Runs the model as it stands, as `corvane-cli run` does, without holding the GIL. "
          "solver: a Solver or \"rkf45\", \"bdf\"; speed (RKF45 only): a Speed or \"auto\", "
          "\"normal\", \"slow\", \"very-slow\"; rtol (the stiff solver only): the relative "
          "tolerance, a number or its text; layers (the stiff solver only): \"model\", "
          "\"converged\" or slices per layer. Bad settings raise ValueError with the command "
          "line's messages, values of the wrong type TypeError, a fault of the model "
          "ModelError. Ctrl-C stops the run and raises KeyboardInterrupt; a set `stop` event "
          "(anything with is_set()) ends it with RunStatus.STOPPED.");
}

}  // namespace corvane::python
