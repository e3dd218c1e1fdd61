#pragma once

// Keeps the rows of a run as numeric series, one per column of each table,
// for plots: the numbers as computed, not as formatted in the text tables.

#include <span>
#include <vector>

#include "output/output_row.h"

namespace corvane {

// One table's series: the times of its rows and, per column, the values.
struct RecordedTable {
  std::vector<OutputColumn> columns;
  std::vector<double> times;                // h
  std::vector<std::vector<double>> values;  // values[column][row]

  void Reset(std::vector<OutputColumn> chosen);
  void Append(double t, std::span<const double> row);
  // The column's value at time t, linear between the rows around it (the
  // first or last row's value outside them).
  double ValueAt(int column, double t) const;
};

class SeriesRecorder : public RowReceiver {
 public:
  // Empties the series and takes the columns of the coming run (an empty list
  // for a table that is not chosen).
  void Reset(std::vector<OutputColumn> concentrationColumns, std::vector<OutputColumn> fluxColumns);
  void Receive(const OutputRow& row) override;

  const RecordedTable& concentration() const { return concentration_; }
  const RecordedTable& flux() const { return flux_; }

 private:
  RecordedTable concentration_;
  RecordedTable flux_;
};

}  // namespace corvane
