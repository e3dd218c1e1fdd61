/*
 * Writes a run's output files into a folder, each named from the model file's base name. These are
 * the formatted concentration and flux tables, the same tables at full precision from the recorded
 * series, and a text note on the layer grid. Each writer records a path in `written` only after
 * its file was written, and stops at the first failing status. The CSV writers clear the list but
 * the note writer only appends, so calling the note writer after them keeps every path.
 */
#include "run/run_csv_files.h"

#include "common/number_format.h"
#include "output/csv_files.h"
#include "output/full_precision_csv.h"

namespace corvane {

Status WriteRunCsvFiles(const OutputTables& tables, const std::filesystem::path& modelPath,
                        const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>& written) {
  // Cleared first, so that after a failure the list holds only files this call wrote.
  written.clear();
  const std::string base = CsvBaseName(modelPath.filename().string());
  auto write = [&](const StringGrid& table, CsvKind kind) {
    const std::filesystem::path path = CsvName(folder, base, kind);
    Status status = WriteTableAsCsv(table, path);
    if (status.ok()) written.push_back(path);
    return status;
  };
  // Concentrations come first. If they fail, the flux file is never attempted and `written` stays
  // empty.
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
  // The same order as the formatted tables: concentrations, then fluxes.
  const std::pair<const RecordedTable*, CsvKind> tables[] = {
      {&series.concentration(), CsvKind::kConcentration}, {&series.flux(), CsvKind::kFlux}};
  for (const auto& [table, kind] : tables) {
    // A table with no columns gets no file and no entry in `written`.
    if (table->columns.empty()) continue;
    const std::filesystem::path path = CsvName(folder, base, kind);
    if (Status status = WriteCsvText(path, FullPrecisionCsvText(*table), durability); !status.ok())
      return status;
    written.push_back(path);
  }
  return Status::Ok();
}

std::string LayerResolutionNote(const LayerResolution& asked, const ResolutionReached& reached) {
  std::string note = "Layer resolution: " + LayerResolutionText(asked) + "\r\n";
  // For every resolution kind but converged, the note is this single line.
  if (asked.kind != LayerResolutionKind::kConverged) return note;
  // The slice count is that of the last grid run. The converged flag only chooses the wording that
  // follows it.
  note += "Slices per layer reached: " + std::to_string(reached.slicesPerLayer) +
          (reached.converged ? " (converged)" : " (the finest grid; not converged)") + "\r\n";
  note += "Runs: " + std::to_string(reached.runs) + "\r\n";
  note += "Rows: extrapolated from the last two grids (Richardson extrapolation)\r\n";
  note +=
      "Largest change of an output between the last two extrapolations, relative to its "
      "largest value, after the start: " +
      FormatGeneral(reached.change, 2, 2) + "\r\n";
  note += "Estimated error left: " + FormatGeneral(reached.estimatedError, 2, 2) + "\r\n";
  return note;
}

std::filesystem::path LayerResolutionNotePath(const std::filesystem::path& modelPath,
                                              const std::filesystem::path& folder) {
  // A base name of Room gives folder/Room(Layers).txt, beside the CSV files of the same run.
  return folder / (CsvBaseName(modelPath.filename().string()) + "(Layers).txt");
}

Status WriteLayerResolutionNote(const LayerResolution& asked, const ResolutionReached& reached,
                                const std::filesystem::path& modelPath,
                                const std::filesystem::path& folder,
                                std::vector<std::filesystem::path>& written,
                                Durability durability) {
  const std::filesystem::path path = LayerResolutionNotePath(modelPath, folder);
  // The path is added to `written` only when the whole note was written.
  Status status = WriteFileAtomically(path, LayerResolutionNote(asked, reached), durability);
  if (status.ok()) written.push_back(path);
  return status;
}

}  // namespace corvane
