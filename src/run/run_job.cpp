#include "run/run_job.h"

#include "output/output_row_builder.h"

namespace corvane {

RunResult RunModel(CompiledModel& model, const RunJob& job, const std::atomic<bool>& stop) {
  OutputRowBuilder rows(model.model, model.outputOptions);
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) {
    const OutputRow row = rows.Build(y, t);
    for (RowReceiver* receiver : job.receivers)
      receiver->Receive(row);
  };
  callbacks.progress = job.progress;
  return RunSimulation(model.model, model.y, SolverChoice{job.solver, job.speed}, callbacks, stop);
}

std::optional<double> WriteBackTime(const RunResult& result, const model_t& model) {
  switch (result.end) {
    case RunEnd::kCompleted:
      return model.t1;
    case RunEnd::kStopped:
      return result.t;
    case RunEnd::kNumericFailure:
      break;
  }
  return std::nullopt;
}

}  // namespace corvane
