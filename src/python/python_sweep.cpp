#include "python/python_sweep.h"

#include "python/interruptible.h"
#include "python/program_files.h"
#include "python/python_errors.h"
#include "python/python_frames.h"
#include "python/study_options.h"
#include "sweep/local_sweep.h"

namespace corvane::python {
namespace {

namespace py = pybind11;
namespace fs = std::filesystem;

// The member's values of every item, one item after the other.
template <typename Item>
std::vector<double> Concatenated(const std::vector<Item>& items,
                                 std::vector<double> Item::*member) {
  std::vector<double> values;
  for (const Item& item : items)
    values.insert(values.end(), (item.*member).begin(), (item.*member).end());
  return values;
}

// summary.csv's columns: per summarised column and output time, the number
// of complete variants and their statistics.
py::object SummaryFrame(const SweepSummary& summary, int complete) {
  std::vector<std::string> names;
  std::vector<double> times;
  for (const ColumnSummary& column : summary.columns) {
    names.insert(names.end(), summary.times.size(), column.name);
    times.insert(times.end(), summary.times.begin(), summary.times.end());
  }
  FrameColumns frame;
  frame.Texts("column", names);
  frame.Numbers("time (h)", times);
  frame.Counts("variants", std::vector<std::int64_t>(names.size(), complete));
  const std::pair<const char*, std::vector<double> ColumnSummary::*> statistics[] = {
      {"mean", &ColumnSummary::mean}, {"sd", &ColumnSummary::sd},   {"p5", &ColumnSummary::p5},
      {"p50", &ColumnSummary::p50},   {"p95", &ColumnSummary::p95},
  };
  for (const auto& [name, statistic] : statistics)
    frame.Numbers(name, Concatenated(summary.columns, statistic));
  return frame.Frame();
}

// sensitivity.csv's columns: per varied input and summarised column, the rank
// correlations (NaN where the file says n.a.).
py::object SensitivityFrame(const std::vector<InputSensitivity>& sensitivity,
                            const SweepSummary& summary) {
  std::vector<std::string> inputs;
  std::vector<std::string> columns;
  for (const InputSensitivity& input : sensitivity)
    for (const ColumnSummary& column : summary.columns) {
      inputs.push_back(input.input);
      columns.push_back(column.name);
    }
  FrameColumns frame;
  frame.Texts("input", inputs);
  frame.Texts("column", columns);
  frame.Numbers("at last time", Concatenated(sensitivity, &InputSensitivity::atLastTime));
  frame.Numbers("time average", Concatenated(sensitivity, &InputSensitivity::timeAverage));
  return frame.Frame();
}

}  // namespace

std::string SweepRun::Repr() const {
  const std::string state = stopped ? "stopped"
                                    : std::to_string(complete) + " complete, " +
                                          std::to_string(failed.size()) + " failed";
  return "<corvane.SweepResult " + std::to_string(variants) + " variants, " + state + ": " +
         folder.string() + ">";
}

SweepRun RunSweep(const fs::path& description, const fs::path& out, std::optional<int> jobs,
                  const py::object& stopEvent) {
  const LocalSweepSettings settings{description, Absolute(out), Program().cli, Jobs(jobs)};
  const ModelDocument& labelled = LabelledDocument();
  LocalSweepOutcome outcome;
  std::atomic<bool> stop{false};
  RunInterruptibly([&] { outcome = RunLocalSweep(settings, labelled, stop, {}); }, stop, stopEvent);
  if (outcome.planFault) ThrowDescriptionFault(outcome.planFault->file, outcome.planFault->status);

  SweepRun run;
  run.folder = settings.folder;
  run.variants = outcome.variants;
  run.ran = outcome.ran;
  run.stopped = outcome.stopped;
  run.summary = run.sensitivity = py::none();
  if (outcome.stopped) return run;
  if (!outcome.gathered.ok())
    throw Fault(settings.folder.string() + ": " + outcome.gathered.text());
  const GatherOutcome& gathered = outcome.gather;
  run.complete = gathered.complete;
  run.failed = gathered.failed;
  run.summary = SummaryFrame(gathered.summary, gathered.complete);
  run.sensitivity = SensitivityFrame(gathered.sensitivity, gathered.summary);
  return run;
}

}  // namespace corvane::python
