#include "output/series_recorder.h"

#include <algorithm>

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

double RecordedTable::ValueAt(int column, double t) const {
  const std::vector<double>& series = values[column];
  const auto after = std::lower_bound(times.begin(), times.end(), t);
  if (after == times.begin()) return series.front();
  if (after == times.end()) return series.back();
  const std::size_t i = after - times.begin();
  if (*after == t) return series[i];
  const double share = (t - times[i - 1]) / (times[i] - times[i - 1]);
  return series[i - 1] + share * (series[i] - series[i - 1]);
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
