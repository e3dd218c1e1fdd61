#pragma once

// One output time of a run as numbers: the time and one value per column of
// each chosen table. The text tables, the CSV files and the plots are all made
// from these rows; nothing reads numbers back out of formatted cells.

#include <span>
#include <string>

namespace corvane {

// The two header texts of a table column (name, unit).
struct OutputColumn {
  std::string name;
  std::string unit;
};

struct OutputRow {
  double t = 0;                           // h
  std::span<const double> concentration;  // empty when no concentration is chosen
  std::span<const double> flux;           // empty when mass fluxes are not chosen
};

// Takes the rows of a run as they are written, in time order.
class RowReceiver {
 public:
  virtual ~RowReceiver() = default;
  virtual void Receive(const OutputRow& row) = 0;
};

}  // namespace corvane
