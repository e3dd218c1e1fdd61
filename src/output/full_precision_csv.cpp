#include "output/full_precision_csv.h"

#include <charconv>
#include <system_error>

#include "output/csv_files.h"

namespace corvane {

std::string FullPrecisionNumber(double value) {
  char buffer[32];
  // to_chars ignores the locale: the decimal mark is always the point.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string FullPrecisionCsvText(const RecordedTable& table) {
  std::string text = "time (h)";
  for (const OutputColumn& column : table.columns)
    text += "," + CsvField(ColumnHeader(column));
  text += '\n';
  for (std::size_t row = 0; row < table.times.size(); ++row) {
    text += FullPrecisionNumber(table.times[row]);
    for (const std::vector<double>& column : table.values) {
      text += ',';
      if (row < column.size()) text += FullPrecisionNumber(column[row]);
    }
    text += '\n';
  }
  return text;
}

std::string ColumnHeader(const OutputColumn& column) {
  return column.unit.empty() ? column.name : column.name + " " + column.unit;
}

OutputColumn ColumnOfHeader(const std::string& header) {
  const auto space = header.rfind(' ');
  if (space == std::string::npos) return {header, ""};
  return {header.substr(0, space), header.substr(space + 1)};
}

}  // namespace corvane
