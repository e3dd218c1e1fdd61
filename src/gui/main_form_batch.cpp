// The main window's batch: the files chosen and confirmed, their runs in the
// batch status window, the last model opened left in the window with its
// output tables, and the batch report.

#include "batch/batch_report.h"
#include "gui/batch_form.h"
#include "gui/main_form.h"
#include "gui/qt_text.h"
#include "gui/report_form.h"
#include "shell/batch_choice.h"

namespace corvane {

void TMainForm::runBatchClick(Solver solver) {
  // The batch leaves its last model in the window, so the model on show may be
  // kept first.
  if (!session_.AskToSave()) return;
  std::optional<std::vector<std::filesystem::path>> files =
      ChooseBatchFiles(prompts_, session_.workFolder());
  if (!files) return;
  BatchSettings settings;
  settings.labelSet = session_.labelSet();
  settings.solving.solver = solver;
  if (solver == Solver::kBdf) {
    settings.solving.layers = stiffRun_.layers;
    settings.solving.relativeTolerance = stiffRun_.relativeTolerance;
  }
  TBatchForm status(std::move(*files), std::move(settings), prompts_, this);
  status.runModal();

  if (std::optional<std::filesystem::path> last = status.lastOpened()) {
    afterModelCommand(session_.OpenGiven(*last));
    session_.TakeRunOutput(std::move(status.lastTables()));
  }
  const BatchSummary& summary = status.summary();
  TReportForm report("Run-batch Report", "Run-batch Report", Q(BatchReportLines(summary)),
                     Q(std::filesystem::path(summary.folder) / "Run-batch report"), prompts_, this);
  report.setObjectName("TbReportForm");
  report.exec();
}

}  // namespace corvane
