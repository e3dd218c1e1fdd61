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
  if (!commands_.AskToSave()) return;
  std::optional<std::vector<std::filesystem::path>> files =
      ChooseBatchFiles(prompts_, commands_.workFolder());
  if (!files) return;
  TBatchForm status(std::move(*files),
                    {commands_.folders().labelSet(commands_.displayMode()), 1, nullptr, solver},
                    prompts_, this);
  status.runModal();

  if (std::optional<std::filesystem::path> last = status.lastOpened()) {
    afterModelCommand(commands_.OpenGiven(*last));
    commands_.output = std::move(status.lastTables());
    shownRows_ = {1, 1};
    showOutputTables();
  }
  const BatchSummary& summary = status.summary();
  TReportForm report("Run-batch Report", "Run-batch Report", Q(BatchReportLines(summary)),
                     Q(std::filesystem::path(summary.folder) / "Run-batch report"), prompts_, this);
  report.setObjectName("TbReportForm");
  report.exec();
}

}  // namespace corvane
