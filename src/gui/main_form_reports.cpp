// The main window's reports: the Inspect report of the model and the printed
// output tables.

#include <QPrinter>

#include "gui/main_form.h"
#include "gui/printing.h"
#include "gui/qt_text.h"
#include "gui/report_form.h"
#include "report/inspect_report.h"
#include "shell/help_pages.h"

namespace corvane {
void TMainForm::inspectClick() {
  // The last compile serves when the model has not changed since.
  const CompileResult& result = session_.Compile();
  if (!result.outcome.ok()) {
    showFault(result.outcome.status.text(), result.outcome.location);
    return;
  }
  const std::filesystem::path& model = session_.ModelFname();
  std::vector<std::string> lines;
  if (Status status = InspectModel(*result.compiled, model, session_.labelSet(), lines);
      !status.ok()) {
    prompts_.showError(status.isIoFailure() ? status.detail() : status.text());
    return;
  }
  if (!stiffRun_.layers.isModel()) lines.push_back(StiffRunLayersLine(stiffRun_.layers));
  TReportForm report("Model Inspection", "Corvane Model File", Q(lines),
                     Q(model.parent_path() / (model.stem().string() + " inspection")), prompts_,
                     this);
  report.setObjectName("TReportForm");
  report.exec();
}

void TMainForm::printTablesClick() {
  if (!outputTablesReady()) return;
  const OutputTables& output = session_.output();
  std::vector<PrintedTable> tables;
  if (output.concentrationRow > 1)
    tables.push_back({"Concentrations", &output.concentration, 2, output.concentrationRow});
  if (output.fluxRow > 1) tables.push_back({"Mass Fluxes", &output.flux, 2, output.fluxRow});
  QPrinter printer;
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!ChoosePrinter(printer, "Print tables", this)) return;
  const QString name = Q(session_.ModelFname().filename().string());
  if (!PrintTables(printer, PrintTitle("Corvane output tables of " + name), tables))
    prompts_.showError(kPrinterError);
}

}  // namespace corvane
