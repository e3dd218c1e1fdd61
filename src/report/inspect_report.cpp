#include "report/inspect_report.h"

#include <ctime>

#include "common/text_encoding.h"
#include "common/text_file.h"
#include "report/report_components.h"

namespace corvane {
namespace {

// Line of the catalogue that describes option n: options and six group
// headings share the file, the headings on lines 1, 4, 6, 10, 14 and 17.
std::size_t CatalogueLine(int n) {
  std::size_t line = n;
  for (int threshold : {0, 2, 3, 6, 9, 11})
    if (n > threshold) ++line;
  return line;
}

void Building(const model_t& model, ReportLines& report) {
  report.line("BUILDING");
  report.line();
  report.labelled("Room volume = ", G(model.V0, 4), " (m3)");
  report.labelled("Base ventilation rate = ", G(model.N0, 4), " (1/h)");
  report.labelled("Ventilation mode = ", model.Ach_mode == 0 ? "constant" : "variable");
  if (model.Ach_mode == 1) {
    const NN_type& table = model.N_Table;
    for (int i = 0; i < table.nCount; ++i)
      report.line(PadTo("     ach = " + G(table.Nt[i], 4), 18) + "(between " + G(table.t1[i], 4) +
                  " and " + G(table.t2[i], 4) + " h)");
  }
  report.line();
}

void Conditions(const CompiledModel& compiled, ReportLines& report) {
  report.line("SIMULATION CONDITIONS");
  report.line();
  report.labelled("Initial concentration in air (gas phase) = ", G(compiled.y[0], 4), " (ug/m3)");
  report.labelled("Simulation duration = ", G(compiled.model.t1, 5), " (h)");
  report.labelled("Number of output data points = ", std::to_string(compiled.model.Np));
  report.line();
}

Status OutputTypes(const OutputOptionSet& options, const std::vector<std::string>& catalogue,
                   ReportLines& report) {
  report.line("Output data types:");
  report.line();
  for (int n = 0; n < static_cast<int>(options.size()); ++n) {
    if (!options.test(n)) continue;
    std::size_t line = CatalogueLine(n);
    if (line >= catalogue.size())
      return Status::Fault("The output catalogue outputOptions.txt has no line " +
                           std::to_string(line) + " for output data type " + std::to_string(n) +
                           (n > kMassFluxOption ? ", a reserved data type that lists nothing."
                                                : ". Re-installation is needed."));
    report.line("     " + catalogue[line]);
  }
  report.line();
  return Status::Ok();
}

}  // namespace

ReportHeader HeaderNow(const std::string& fileName) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[64], time[64];
  std::strftime(date, sizeof date, "%x", &local);
  std::strftime(time, sizeof time, "%X", &local);
  return {fileName, date, time};
}

Status LoadOutputCatalogue(const std::filesystem::path& labelSet, std::vector<std::string>& lines) {
  std::string bytes;
  if (Status status = ReadFileBytes(labelSet / "outputOptions.txt", bytes); !status.ok())
    return status;
  lines = SplitLines(DecodeText(bytes));
  return Status::Ok();
}

Status InspectReport(const CompiledModel& compiled, const ReportHeader& header,
                     const std::vector<std::string>& catalogue, std::vector<std::string>& lines) {
  ReportLines report;
  report.line("Compiled SVOC Model: File name = " + header.fileName);
  report.line("Date: " + header.date + "; Time: " + header.time);
  report.line();
  Building(compiled.model, report);
  ReportLayers(compiled, report);
  ReportEmpiricalSources(compiled.model, report);
  ReportSinkLayers(compiled, report);
  ReportSurfaceSinks(compiled.model, report);
  ReportDust(compiled, report);
  ReportParticles(compiled, report);
  Conditions(compiled, report);
  if (Status status = OutputTypes(compiled.outputOptions, catalogue, report); !status.ok())
    return status;
  lines = std::move(report.lines());
  return Status::Ok();
}

Status InspectModel(const CompiledModel& compiled, const std::filesystem::path& modelFile,
                    const std::filesystem::path& labelSet, std::vector<std::string>& lines) {
  std::vector<std::string> catalogue;
  if (Status status = LoadOutputCatalogue(labelSet, catalogue); !status.ok()) return status;
  return InspectReport(compiled, HeaderNow(modelFile.filename().string()), catalogue, lines);
}

}  // namespace corvane
