/*
 * Fills column 0 of the document's tables from the label files of a label set. LoadRowLabels also
 * resets headers and counters, while ReplaceRowLabels changes only the labels.
 */
#include "shell/row_labels.h"

#include "common/text_encoding.h"
#include "common/text_file.h"

namespace corvane {
namespace {

// Loads the label files of the nine tables in order; `afterLoad` runs for each
// table whose file was read.
template <typename AfterLoad>
Status LoadLabelFiles(ModelDocument& document, const std::filesystem::path& labelSet,
                      AfterLoad afterLoad) {
  for (ComponentTable& table : document.tables) {
    // The reader's own failure is replaced by kMissingSystemFiles, and the tables after the
    // failing one are not touched.
    if (!LoadParamList(labelSet / table.kind().paramListFile, table.grid).ok())
      return Status::Fault(kMissingSystemFiles);
    afterLoad(table);
  }
  return Status::Ok();
}

}  // namespace

Status LoadParamList(const std::filesystem::path& file, StringGrid& grid) {
  std::string bytes;
  if (Status status = ReadFileBytes(file, bytes); !status.ok()) return status;
  std::vector<std::string> lines = SplitLines(DecodeText(bytes));
  // Column 0 is cleared first, so rows past the file's last line are left empty.
  grid.clearColumn(0);
  for (int row = 0; row < grid.rowCount() && row < static_cast<int>(lines.size()); ++row)
    grid.setCell(0, row, lines[row].empty() ? " " : lines[row]);
  return Status::Ok();
}

Status LoadRowLabels(ModelDocument& document, const std::filesystem::path& labelSet) {
  // The ventilation headers are written before any label file is read, so they are set even when a
  // file is missing.
  document.writeVentilationHeaders();
  return LoadLabelFiles(document, labelSet, [](ComponentTable& table) {
    table.numberHeaders();
    table.c_avail = 1;
  });
}

Status ReplaceRowLabels(ModelDocument& document, const std::filesystem::path& labelSet) {
  // The callback is empty, so only column 0 changes.
  return LoadLabelFiles(document, labelSet, [](ComponentTable&) {});
}

}  // namespace corvane
