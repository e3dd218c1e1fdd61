#include "output/series_recorder.h"

namespace corvane {

void RecordedTable::Reset(std::vector<OutputColumn> chosen) {
  columns = std::move(chosen);
  times.clear();
  values.assign(columns.size(), {});
}

void RecordedTable::Append(double t, std::span<const double> row) {
  if (columns.empty()) return;
  times.push_back(t);
  for (std::size_t i = 0; i < values.size() && i < row.size(); ++i)
    values[i].push_back(row[i]);
}

void SeriesRecorder::Reset(std::vector<OutputColumn> concentrationColumns,
                           std::vector<OutputColumn> fluxColumns) {
  concentration_.Reset(std::move(concentrationColumns));
  flux_.Reset(std::move(fluxColumns));
}

void SeriesRecorder::Receive(const OutputRow& row) {
  concentration_.Append(row.t, row.concentration);
  flux_.Append(row.t, row.flux);
}

}  // namespace corvane
