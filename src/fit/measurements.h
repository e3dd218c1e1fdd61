#pragma once

// Measured series to fit a model to, read from CSV files: a header row with
// "time (h)" first and then columns named as the program's output columns
// with their units ("Air (ug/m3)"), each optionally followed by its standard
// deviations in a column of the same name with " sd" added; then one line per
// time. An empty cell is a time without that measurement.

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"
#include "fit/fit_description.h"

namespace corvane {

struct MeasuredPoint {
  double t = 0;  // h
  double value = 0;
  double sd = 0;  // 0 when the file gives none
  int line = 0;   // in the file
};

struct MeasuredSeries {
  std::string header;  // as in the program's full-precision tables
  std::filesystem::path file;
  double weight = 1;
  bool withSd = false;
  std::vector<MeasuredPoint> points;
};

// Reads one file's series. A fault names the file and line: no header or no
// data, an unreadable number, NaN or infinity, a standard deviation that is
// not positive or has no value beside it, a column named twice, a time that
// goes back.
Status ReadMeasurements(const MeasurementFile& file, std::vector<MeasuredSeries>& series);

// The same for the file's text, already read.
Status ParseMeasurements(std::string text, const MeasurementFile& file,
                         std::vector<MeasuredSeries>& series);

}  // namespace corvane
