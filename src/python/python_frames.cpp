#include "python/python_frames.h"

#include <algorithm>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "output/full_precision_csv.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

py::object FramesFunction(const char* name) {
  return py::module_::import("corvane._frames").attr(name);
}

py::array_t<double> NumberArray(const std::vector<double>& values) {
  return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// The values row by row, one row per time; a column that stopped short is 0
// in the rows it lacks.
py::array_t<double> RowMajorValues(const RecordedTable& table) {
  const std::size_t rows = table.times.size();
  const std::size_t columns = table.columns.size();
  py::array_t<double> values({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(columns)});
  double* cells = values.mutable_data();
  for (std::size_t column = 0; column < columns; ++column) {
    const std::vector<double>& series = table.values[column];
    for (std::size_t row = 0; row < rows; ++row)
      cells[row * columns + column] = row < series.size() ? series[row] : 0.0;
  }
  return values;
}

}  // namespace

py::object RowsFrame(const RecordedTable& table) {
  std::vector<std::string> headers;
  for (const OutputColumn& column : table.columns)
    headers.push_back(ColumnHeader(column));
  return FramesFunction("rows_frame")(NumberArray(table.times), RowMajorValues(table), headers);
}

py::object TextFrame(const std::string& title, const std::vector<std::string>& rows,
                     const std::vector<std::string>& columns,
                     const std::vector<std::vector<std::string>>& cells) {
  return FramesFunction("text_frame")(title, rows, columns, cells);
}

py::object MatrixFrame(const std::vector<std::vector<double>>& matrix,
                       const std::vector<std::string>& names) {
  const auto size = static_cast<py::ssize_t>(names.size());
  py::array_t<double> values({size, size});
  double* cells = values.mutable_data();
  for (const std::vector<double>& row : matrix)
    cells = std::copy(row.begin(), row.end(), cells);
  return FramesFunction("matrix_frame")(values, names);
}

py::object ResultFrame(const ResultTable& table) {
  py::dict columns;
  for (const ResultTable::Column& column : table.columns()) {
    switch (column.kind) {
      case ResultTable::Column::Kind::kNumbers:
        columns[column.name.c_str()] = NumberArray(column.numbers);
        break;
      case ResultTable::Column::Kind::kCounts:
        columns[column.name.c_str()] = py::array_t<std::int64_t>(
            static_cast<py::ssize_t>(column.counts.size()), column.counts.data());
        break;
      case ResultTable::Column::Kind::kTexts:
        columns[column.name.c_str()] = py::cast(column.texts);
        break;
    }
  }
  return FramesFunction("columns_frame")(columns);
}

py::object RunTable::Frame() {
  if (!frame_) frame_ = RowsFrame(table_);
  return frame_;
}

}  // namespace corvane::python
