#include "run/run_csv_files.h"

#include "output/csv_files.h"
#include "output/full_precision_csv.h"

namespace corvane {

Status WriteRunCsvFiles(const OutputTables& tables, const std::filesystem::path& modelPath,
                        const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& written) {
  written.clear();
  const std::string base = CsvBaseName(modelPath.filename().string());
  auto write = [&](const StringGrid& table, CsvKind kind) {
    const std::filesystem::path path = CsvName(folder, base, kind);
    Status status = WriteTableAsCsv(table, path);
    if (status.ok()) written.push_back(path);
    return status;
  };
  if (tables.hasConcentration())
    if (Status status = write(tables.concentration, CsvKind::kConcentration); !status.ok())
      return status;
  if (tables.hasFlux())
    if (Status status = write(tables.flux, CsvKind::kFlux); !status.ok()) return status;
  return Status::Ok();
}

Status WriteFullPrecisionCsvFiles(const SeriesRecorder& series,
                                  const std::filesystem::path& modelPath,
                                  const std::filesystem::path& folder,
                                  std::vector<std::filesystem::path>& written,
                                  Durability durability) {
  written.clear();
  const std::string base = CsvBaseName(modelPath.filename().string());
  const std::pair<const RecordedTable*, CsvKind> tables[] = {
      {&series.concentration(), CsvKind::kConcentration}, {&series.flux(), CsvKind::kFlux}};
  for (const auto& [table, kind] : tables) {
    if (table->columns.empty()) continue;
    const std::filesystem::path path = CsvName(folder, base, kind);
    if (Status status = WriteCsvText(path, FullPrecisionCsvText(*table), durability);
        !status.ok())
      return status;
    written.push_back(path);
  }
  return Status::Ok();
}

}  // namespace corvane
