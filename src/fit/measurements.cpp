/*
 * Parses a measurement CSV into MeasuredSeries. The header row fixes which columns hold values and
 * which hold their standard deviations. Each non-blank line after it adds one point to each series
 * that has a value there. Every check throws a FileFault carrying a line number and a message;
 * ParseMeasurements catches it in one place and turns it into a Status naming the file and line.
 * Series are built in a local vector and appended to the caller's only after the whole file
 * passes, so a fault leaves the caller's list unchanged.
 */
#include "fit/measurements.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "common/csv_fields.h"
#include "common/text_encoding.h"
#include "common/text_file.h"

namespace corvane {
namespace {

// The first header cell must equal this exactly after trimming.
constexpr const char* kTimeHeader = "time (h)";
constexpr const char* kSdSuffix = " sd";
// No measured time, value or deviation of this program's units comes near it;
// one beyond is a slip (a missing exponent sign, a merged cell).
constexpr double kLargestMeasurement = 1e30;
// The most of a cell or a header a message quotes.
constexpr std::size_t kMostQuoted = 40;

// The text as a message shows it: cut short when long.
std::string Excerpt(const std::string& text) {
  if (text.size() <= kMostQuoted) return text;
  // For example, a 100-character header is shown as its first 40 characters followed by "... (100
  // characters)".
  return text.substr(0, kMostQuoted) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string Quoted(const std::string& text) {
  return "\"" + Excerpt(text) + "\"";
}

struct FileFault {
  int line;
  std::string message;
};

bool EndsWithSd(const std::string& header) {
  const std::string suffix = kSdSuffix;
  // The header must be strictly longer than the suffix, so the stripped name of the value column
  // is never empty.
  return header.size() > suffix.size() &&
         header.compare(header.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A cell's number; nothing for an empty cell.
std::optional<double> Cell(const std::string& field, int line, const std::string& header) {
  const std::string text = Trim(field);
  if (text.empty()) return std::nullopt;
  double value = 0;
  // from_chars ignores the locale and takes no leading '+' or spaces. Trailing text, as in "1,5",
  // leaves end short and is refused. It does accept "inf" and "nan", hence the finiteness check
  // below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw FileFault{line, Quoted(text) + " in column " + Quoted(header) + " is not a number"};
  if (!std::isfinite(value))
    throw FileFault{
        line, "column " + Quoted(header) + " holds " + Excerpt(text) + ", not a finite number"};
  if (std::abs(value) > kLargestMeasurement)
    throw FileFault{line, "column " + Quoted(header) + " holds " + Excerpt(text) +
                              ", beyond any measurement (at most 1e30 in size)"};
  return value;
}

// The header row: time first, then measured columns, each maybe followed by
// its standard deviations. sdOf[c] is the column of c's deviations, or -1.
void ReadHeader(const std::vector<std::string>& headers, const MeasurementFile& file,
                std::vector<MeasuredSeries>& found, std::vector<int>& columnOf,
                std::vector<int>& sdOf) {
  if (headers.empty() || Trim(headers[0]) != kTimeHeader)
    throw FileFault{1, std::string("the first column must be \"") + kTimeHeader + "\", not " +
                           Quoted(headers.empty() ? "" : Trim(headers[0]))};
  for (int c = 1; c < static_cast<int>(headers.size()); ++c) {
    const std::string header = Trim(headers[c]);
    if (header.empty()) throw FileFault{1, "column " + std::to_string(c + 1) + " has no name"};
    // Names longer than twice the quoting limit, 80 characters, are refused.
    if (header.size() > 2 * kMostQuoted)
      throw FileFault{1, "column " + std::to_string(c + 1) + " is named " + Quoted(header) +
                             ": no output column has so long a name"};
    if (EndsWithSd(header)) {
      const std::string of = header.substr(0, header.size() - std::string(kSdSuffix).size());
      // An sd column must directly follow its value column, which is the last series found, and
      // may appear only once; "Air sd" after "Water", or a second "Air sd", is refused.
      if (found.empty() || found.back().header != of || found.back().withSd)
        throw FileFault{1, Quoted(header) + " must follow the column " + Quoted(of)};
      found.back().withSd = true;
      // sdOf grows in step with found, so back() is the same series.
      sdOf.back() = c;
      continue;
    }
    for (const MeasuredSeries& earlier : found)
      if (earlier.header == header)
        throw FileFault{1, "the column " + Quoted(header) + " is named twice"};
    // Fields in order: header, file, weight, no deviations yet, no points.
    found.push_back({header, file.file, file.weight, false, {}});
    columnOf.push_back(c);
    sdOf.push_back(-1);
  }
  if (found.empty()) throw FileFault{1, "no measured column beside the time"};
}

void ReadRow(const std::vector<std::string>& fields, std::size_t headerCells, int line,
             std::vector<MeasuredSeries>& found, const std::vector<int>& columnOf,
             const std::vector<int>& sdOf, double& lastTime) {
  // A cell too many or too few shifts every value after it: a decimal comma
  // in a comma-separated file, above all.
  if (fields.size() != headerCells)
    throw FileFault{line, "the line has " + std::to_string(fields.size()) + " cells, the header " +
                              std::to_string(headerCells) +
                              ": decimal commas, or another separator? Numbers take a point and "
                              "cells a comma"};
  const std::optional<double> t = Cell(fields[0], line, kTimeHeader);
  if (!t) throw FileFault{line, "the time is missing"};
  // Equal times pass and only decreasing times fail; lastTime starts at minus infinity, so any
  // first time is accepted.
  if (*t < lastTime) throw FileFault{line, "the time goes back"};
  lastTime = *t;
  for (std::size_t s = 0; s < found.size(); ++s) {
    const std::string& header = found[s].header;
    const std::optional<double> value = Cell(fields[columnOf[s]], line, header);
    std::optional<double> sd;
    // The sd column's name in messages is rebuilt as the value header plus the suffix.
    if (sdOf[s] >= 0) sd = Cell(fields[sdOf[s]], line, header + kSdSuffix);
    if (!value) {
      if (sd)
        throw FileFault{line, "a standard deviation of " + Quoted(header) + " without a value"};
      continue;
    }
    // Once a series has an sd column, each of its values needs a positive sd; an empty sd cell
    // beside a value is refused as well.
    if (found[s].withSd && !(sd && *sd > 0))
      throw FileFault{line,
                      "the standard deviation of " + Quoted(header) + " must be greater than zero"};
    // A series without an sd column stores 0 as its deviation.
    found[s].points.push_back({*t, *value, sd.value_or(0), line});
  }
}

}  // namespace

Status ReadMeasurements(const MeasurementFile& file, std::vector<MeasuredSeries>& series) {
  std::string text;
  if (Status status = ReadFileBytes(file.file, text); !status.ok()) return status;
  return ParseMeasurements(std::move(text), file, series);
}

Status ParseMeasurements(std::string text, const MeasurementFile& file,
                         std::vector<MeasuredSeries>& series) {
  // Stripping the mark lets the first header compare equal to the time header.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a UTF-8 byte-order mark
  std::vector<MeasuredSeries> found;
  try {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) throw FileFault{1, "the file is empty"};
    std::vector<int> columnOf, sdOf;
    const std::vector<std::string> headers = CsvFields(lines[0]);
    ReadHeader(headers, file, found, columnOf, sdOf);
    double lastTime = -INFINITY;
    // Line numbers in messages count from 1, and blank lines are skipped but still counted, so the
    // numbers match the file.
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (!Trim(lines[i]).empty())
        ReadRow(CsvFields(lines[i]), headers.size(), static_cast<int>(i + 1), found, columnOf, sdOf,
                lastTime);
    for (const MeasuredSeries& s : found)
      if (s.points.empty()) throw FileFault{2, "the column " + Quoted(s.header) + " has no values"};
  } catch (const FileFault& fault) {
    return Status::Fault(file.file.string() + ": line " + std::to_string(fault.line) + ": " +
                         fault.message);
  }
  // Appending happens only on success; any fault returns before this point.
  series.insert(series.end(), found.begin(), found.end());
  return Status::Ok();
}

}  // namespace corvane
