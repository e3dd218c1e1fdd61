#pragma once

// A table of results by columns, as a results file lays it out: each column
// numbers, whole numbers or texts. The files and Python's frames are made
// from the same table, so that neither restates the other's layout.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane {

class ResultTable {
 public:
  struct Column {
    enum class Kind { kNumbers, kCounts, kTexts };
    std::string name;
    Kind kind = Kind::kNumbers;
    std::vector<double> numbers;
    std::vector<std::int64_t> counts;
    std::vector<std::string> texts;
  };

  // Adds a column; every column has as many rows as the first.
  ResultTable& Numbers(std::string name, std::vector<double> values);
  ResultTable& Counts(std::string name, std::vector<std::int64_t> values);
  ResultTable& Texts(std::string name, std::vector<std::string> values);

  const std::vector<Column>& columns() const { return columns_; }
  std::size_t rows() const;

 private:
  std::vector<Column> columns_;
};

// The table as CSV text with LF line ends: the header row, then a line per
// row; texts as CSV fields, whole numbers in decimal, numbers as `number`
// writes them.
std::string ResultCsvText(const ResultTable& table,
                          const std::function<std::string(double)>& number);

}  // namespace corvane
