#include "output/result_table.h"

#include "output/csv_files.h"

namespace corvane {
namespace {

std::string Cell(const ResultTable::Column& column, std::size_t row,
                 const std::function<std::string(double)>& number) {
  switch (column.kind) {
    case ResultTable::Column::Kind::kCounts:
      return std::to_string(column.counts[row]);
    case ResultTable::Column::Kind::kTexts:
      return CsvField(column.texts[row]);
    case ResultTable::Column::Kind::kNumbers:
      break;
  }
  return number(column.numbers[row]);
}

}  // namespace

ResultTable& ResultTable::Numbers(std::string name, std::vector<double> values) {
  columns_.push_back(
      {std::move(name), ResultTable::Column::Kind::kNumbers, std::move(values), {}, {}});
  return *this;
}

ResultTable& ResultTable::Counts(std::string name, std::vector<std::int64_t> values) {
  columns_.push_back(
      {std::move(name), ResultTable::Column::Kind::kCounts, {}, std::move(values), {}});
  return *this;
}

ResultTable& ResultTable::Texts(std::string name, std::vector<std::string> values) {
  columns_.push_back(
      {std::move(name), ResultTable::Column::Kind::kTexts, {}, {}, std::move(values)});
  return *this;
}

std::size_t ResultTable::rows() const {
  if (columns_.empty()) return 0;
  const ResultTable::Column& first = columns_.front();
  return first.numbers.size() + first.counts.size() + first.texts.size();
}

std::string ResultCsvText(const ResultTable& table,
                          const std::function<std::string(double)>& number) {
  std::string text;
  for (const ResultTable::Column& column : table.columns())
    text += (text.empty() ? "" : ",") + CsvField(column.name);
  text += '\n';
  for (std::size_t row = 0; row < table.rows(); ++row) {
    for (std::size_t c = 0; c < table.columns().size(); ++c)
      text += (c == 0 ? "" : ",") + Cell(table.columns()[c], row, number);
    text += '\n';
  }
  return text;
}

}  // namespace corvane
