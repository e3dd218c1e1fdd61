// corvane.FitResult, ParameterEstimate and corvane.fit.

#include <pybind11/stl.h>

#include <pybind11/stl/filesystem.h>
#include <optional>

#include "common/number_format.h"
#include "python/bindings.h"
#include "python/python_fit.h"
#include "study/scaled_range.h"

namespace corvane::python {

namespace py = pybind11;

void BindFit(py::module_& module) {
  py::class_<ParameterEstimate>(module, "ParameterEstimate", "A fitted parameter's estimate.")
      .def_readonly("name", &ParameterEstimate::name,
                    "The parameter, as the fit names it: \"Board / Diffusion coefficient\".")
      .def_readonly("value", &ParameterEstimate::value, "The estimate.")
      .def_readonly("standard_error", &ParameterEstimate::standardError,
                    "Its standard error in the parameter's units (by the delta method on a log "
                    "scale).")
      .def_readonly("low", &ParameterEstimate::low, "The lower end of the 95 % interval.")
      .def_readonly("high", &ParameterEstimate::high, "The upper end of the 95 % interval.")
      .def_property_readonly(
          "scale",
          [](const ParameterEstimate& estimate) {
            return estimate.logarithmic ? Scale::kLog : Scale::kLinear;
          },
          "The Scale searched in; the interval is symmetric in it.")
      .def_readonly("at_bound", &ParameterEstimate::atBound,
                    "Whether the estimate lies at a bound of its range.")
      .def(
          "__repr__",
          [](const ParameterEstimate& estimate) {
            return "<corvane.ParameterEstimate " + estimate.name + " = " +
                   ValueText(estimate.value) + ">";
          },
          "The parameter's name and estimate.");

  py::class_<FitRun>(module, "FitResult",
                     "What corvane.fit gives: the estimates, the measured and fitted values, "
                     "the report and the fit's figures, as the fit's files hold them.")
      .def_property_readonly(
          "parameters", [](const FitRun& run) { return run.result.estimates; },
          "The estimates: a list of ParameterEstimate, in the order of the description.")
      .def_readonly("estimates", &FitRun::estimates,
                    "estimates.csv's table: parameter, estimate, standard error, lower 95%, "
                    "upper 95%, scale, at bound.")
      .def_readonly("fitted", &FitRun::fitted,
                    "fitted.csv's table: column, time (h), measured, fitted, residual.")
      .def_readonly("report", &FitRun::report, "fit-report.txt's text.")
      .def_property_readonly(
          "values",
          [](const FitRun& run) {
            py::dict values;
            for (const ParameterEstimate& estimate : run.result.estimates)
              values[py::str(estimate.name)] = estimate.value;
            return values;
          },
          "Each parameter's name with its estimate.")
      .def_readonly("correlation", &FitRun::correlation,
                    "The correlations of the estimates (in the search scale), rows and columns "
                    "by parameter.")
      .def_property_readonly(
          "r_squared", [](const FitRun& run) { return run.result.rSquared; },
          "The coefficient of determination.")
      .def_property_readonly(
          "rmse", [](const FitRun& run) { return run.result.rmse; },
          "The root mean square of the unweighted residuals.")
      .def_property_readonly(
          "aic", [](const FitRun& run) { return run.result.aic; },
          "Akaike's information criterion.")
      .def_property_readonly(
          "condition_number", [](const FitRun& run) { return run.result.conditionNumber; },
          "The condition number of the scaled Jacobian.")
      .def_property_readonly(
          "degrees_of_freedom", [](const FitRun& run) { return run.result.degreesOfFreedom; },
          "The measured points less the parameters.")
      .def_property_readonly(
          "runs", [](const FitRun& run) { return run.result.runs; }, "The model runs made.")
      .def_property_readonly(
          "iterations", [](const FitRun& run) { return run.result.iterations; },
          "The iterations of the start that won.")
      .def_property_readonly(
          "best_start", [](const FitRun& run) { return run.result.bestStart; },
          "The start that won, from 1.")
      .def_property_readonly(
          "warnings", [](const FitRun& run) { return run.result.warnings; },
          "What the report warns of.")
      .def_property_readonly(
          "stopped", [](const FitRun& run) { return run.result.stopped; },
          "Whether the fit was stopped before it converged: the estimates are the best so "
          "far.")
      .def_readonly("samples", &FitRun::samples,
                    "posterior.csv's table when the description has [posterior]: walker, step, "
                    "each parameter in its units (and \"noise sd\" when sampled), log "
                    "posterior; None without a posterior.")
      .def_readonly("posterior", &FitRun::posteriorSummary,
                    "The posterior's summary: per sampled quantity its mean, median, 2.5 % and "
                    "97.5 % points, autocorrelation time (steps), effective samples and split "
                    "R-hat; None without a posterior.")
      .def_property_readonly(
          "acceptance",
          [](const FitRun& run) -> std::optional<double> {
            if (!run.posterior) return std::nullopt;
            return run.posterior->diagnostics.acceptance;
          },
          "The posterior sampler's acceptance fraction; None without a posterior.")
      .def_property_readonly(
          "posterior_warnings",
          [](const FitRun& run) {
            return run.posterior ? run.posterior->warnings : std::vector<std::string>{};
          },
          "What the report warns of the posterior's chain (too short, too few effective "
          "samples, walkers not mixed, stopped).")
      .def("log_posterior", &FitRun::LogPosterior, py::arg("x"),
           "The log posterior, up to a constant, at `x` on the sampler's coordinates: each "
           "parameter's value in its search scale (the decimal logarithm on a log scale), then "
           "the decimal logarithm of the noise sd when the measurements have no standard "
           "deviations; -inf where a prior excludes x or the run fails. Runs the model once; "
           "any sampler (emcee, say) can sample it.")
      .def_readonly("written", &FitRun::written,
                    "The files written into `out`, in order; empty without `out`.")
      .def("__repr__", &FitRun::Repr, "The parameters, R², the runs and whether it stopped.");

  module.def("fit", &RunFitDescription, py::arg("description"), py::kw_only(),
             py::arg("out") = py::none(), py::arg("jobs") = py::none(),
             py::arg("save_model") = false, py::arg("stop") = py::none(),
             "Fits the parameters that `description` (a .fit.toml file) names to its "
             "measurements, as `corvane-cli fit` does, running `jobs` models at once (default: "
             "every processor). With `out`, the fit's files go into that folder too, and with "
             "`save_model` the model with the estimates. With a [posterior] table in the "
             "description, the posterior is sampled after the fit (`samples`, `posterior`). A "
             "description that cannot be used raises Error; Ctrl-C and `stop` end the fit with "
             "the best estimates so far, or the posterior with its samples so far.");
}

}  // namespace corvane::python
