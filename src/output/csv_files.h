#pragma once

// The output tables as comma-delimited files beside the model: names, layout,
// written extent, and the test for a file held open by another program.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/status.h"
#include "common/text_file.h"
#include "compiler/model_records.h"
#include "document/string_grid.h"

namespace corvane {

enum class CsvKind { kConcentration, kFlux };

// The model file's name without its ".svoc" ending (any letter case); a name
// without that ending is the base as a whole ("model.txt" gives "model.txt").
std::string CsvBaseName(const std::string& modelFileName);
// folder/base.csv for the concentration table, folder/base(Rate).csv for fluxes.
std::filesystem::path CsvName(const std::filesystem::path& folder, const std::string& base,
                              CsvKind kind);

// A text as one CSV field: quoted when it holds a comma, a double quote or a
// line break, each double quote doubled; otherwise as it is.
std::string CsvField(const std::string& text);

// The file's text: three header lines (file name, folder, date and time), an
// empty line, then the table's rows from row 0 while column 0 is filled and its
// columns from column 0 while row 0 is filled, joined by commas, CR LF line
// ends, Latin-1. A cell holding a comma, a double quote or a line break is
// quoted with its quotes doubled; every other cell stands as it is.
std::string CsvText(const StringGrid& table, const std::filesystem::path& path,
                    const std::string& dateTime);

// The date and time of now, in the user's locale (short date, long time).
std::string CsvDateTime();

// Writes a CSV file's text to path (atomically: a failed write leaves an
// existing file as it was). An I/O failure when the file cannot be written or
// is open in another program at this moment.
Status WriteCsvText(const std::filesystem::path& path, std::string_view text,
                    Durability durability = Durability::kSynced);

// Writes the table to path as CsvText, by WriteCsvText.
Status WriteTableAsCsv(const StringGrid& table, const std::filesystem::path& path);

// True when the file exists and another program holds it: it cannot be opened
// for reading, another process holds a lock on it, or a spreadsheet's lock file
// (".~lock.NAME#") stands beside it.
bool FileIsOpen(const std::filesystem::path& path);

// "OK", or the first output file of the model that is open: the concentration
// file (tested when concentrations are chosen) as its full path, else the flux
// file (when fluxes are chosen) as its file name. `folder` is where the files
// go (normally the model's folder).
std::string OutputFileInUse(const std::filesystem::path& modelPath,
                            const std::filesystem::path& folder, OutputOptionSet options);

}  // namespace corvane
