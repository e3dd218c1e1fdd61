// corvane.Solver, Speed, RunStatus and Scale: the core's own enums.

#include "python/bindings.h"
#include "run/run_request.h"
#include "study/scaled_range.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

// An enum whose `name` and `value` say what they are, as its members do.
template <typename Enum>
py::enum_<Enum> DocumentedEnum(py::module_& module, const char* name, const char* doc) {
  py::enum_<Enum> bound(module, name, doc);
  bound.def_property_readonly(
      "name", [](const py::object& member) { return py::detail::enum_name(member); },
      "The member's name: \"BDF\" for Solver.BDF.");
  bound.def_property_readonly(
      "value", [](Enum member) { return static_cast<int>(member); }, "The member's number.");
  return bound;
}

}  // namespace

void BindEnums(py::module_& module) {
  DocumentedEnum<Solver>(module, "Solver", "The integrator of a run.")
      .value("RKF45", Solver::kRkf45,
             "Runge-Kutta-Fehlberg 4(5) with restarts, at a speed (rkf45); the default for runs "
             "and sweeps.")
      .value("BDF", Solver::kBdf,
             "The stiff solver, CVODE's BDF (bdf): fast for most models, and the only one for "
             "finer layers; the default for fits.");

  DocumentedEnum<SpeedChoice>(module, "Speed",
                              "The speed of the RKF45 solver: the shorter its steps, the slower "
                              "and surer the run.")
      .value("AUTO", SpeedChoice::kAutomatic,
             "Normal speed, or slow speed for a model that looks numerically difficult (auto).")
      .value("NORMAL", SpeedChoice::kNormal, "Normal speed (normal).")
      .value("SLOW", SpeedChoice::kSlow, "Slow speed (slow).")
      .value("VERY_SLOW", SpeedChoice::kVerySlow, "Very slow speed (very-slow).");

  DocumentedEnum<RunOutcomeKind>(module, "RunStatus", "How a run ended.")
      .value("OK", RunOutcomeKind::kSuccess, "It reached the model's duration.")
      .value("STOPPED", RunOutcomeKind::kStopped,
             "It was stopped on request; the rows so far stand.")
      .value("NUMERIC_FAILURE", RunOutcomeKind::kNumericFailure,
             "The solver gave up (RunResult.failure says why); the rows so far stand.");

  DocumentedEnum<Scale>(module, "Scale",
                        "The scale a fit searches a parameter in, and its 95 % interval is "
                        "symmetric in.")
      .value("LINEAR", Scale::kLinear, "The value itself (linear).")
      .value("LOG", Scale::kLog, "The value's decimal logarithm (log).");
}

}  // namespace corvane::python
