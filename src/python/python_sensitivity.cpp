#include "python/python_sensitivity.h"

#include "compiler/compile.h"
#include "engine/run_loop.h"
#include "python/interruptible.h"
#include "python/python_errors.h"
#include "python/python_frames.h"
#include "python/python_values.h"
#include "sensitivity/sensitivity_files.h"
#include "sensitivity/sensitivity_study.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

// The inputs as the study names them. Each must hold a number and be named
// once, and no two may share a column title (a frame keeps one column per
// title).
std::vector<InputName> StudyNames(const ModelDocument& document, const py::object& inputs) {
  if (!py::isinstance<py::sequence>(inputs) || py::isinstance<py::str>(inputs) ||
      py::isinstance<py::bytes>(inputs))
    throw py::type_error("inputs must be a list of input names, not " + TypeName(inputs));
  const py::sequence keys = py::reinterpret_borrow<py::sequence>(inputs);
  // A single name given alone, ("Building", "Room volume"), iterates as texts.
  if (py::isinstance<py::tuple>(inputs) && keys.size() > 0 && py::isinstance<py::str>(keys[0]))
    throw py::type_error(
        "inputs must be a list of input names: put a single name in a list, [(table, "
        "component, row)]");
  std::vector<KeyInput> found;
  for (const py::handle key : keys)
    found.push_back(FindKeyInput(document, key));
  if (found.empty()) throw py::value_error("inputs must name at least one input");

  std::vector<InputName> names;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!found[i].found.holdsNumber)
      throw py::value_error(found[i].text + " holds a text, not a number: it has no sensitivity");
    for (std::size_t earlier = 0; earlier < i; ++earlier) {
      if (SharesACell(found[earlier].found, found[i].found))
        throw py::value_error(found[i].text + " names the same input as " + found[earlier].text +
                              " (an input may be named only once)");
      if (InputTitle(found[earlier].name) == InputTitle(found[i].name))
        throw py::value_error(found[earlier].text + " and " + found[i].text +
                              " would both head the column \"" + InputTitle(found[i].name) +
                              "\": study them apart, or rename one of the components");
    }
    names.push_back(found[i].name);
  }
  return names;
}

bool IsNumericFailure(const Status& status) {
  return status.text().rfind(kNumericDifficulties, 0) == 0;
}

}  // namespace

py::object ModelSensitivities(const Model& model, const py::object& inputs, bool absolute,
                              const RunOptions& options) {
  const SolverSettings settings = ReadRunOptions(options);
  if (settings.solver != Solver::kBdf) throw py::value_error(kSensitivitiesNeedStiffSolver);
  // The study takes a copy, so that Python may edit the model meanwhile.
  const ModelDocument document = model.document();
  const std::vector<InputName> names = StudyNames(document, inputs);

  SensitivityStudy study;
  Status studied = Status::Ok();
  std::atomic<bool> stop{false};
  RunInterruptibly(
      [&] { studied = StudySensitivities(document, names, settings, stop, {}, study); }, stop,
      options.stop);
  if (!studied.ok()) {
    if (stop || IsNumericFailure(studied)) throw Fault(studied.text());
    // The study reports a compile's fault without where it lies; the compile
    // again finds that.
    if (const CompileResult compiled = CompileModel(document); !compiled.outcome.ok())
      ThrowModelFault(document, compiled.outcome);
    throw ModelFault(studied.text(), std::nullopt, std::nullopt, std::nullopt);
  }
  return ResultFrame(SensitivityTable(
      study, absolute ? SensitivityKind::kAbsolute : SensitivityKind::kNormalised));
}

}  // namespace corvane::python
