#pragma once

#include <string>
#include <vector>

namespace corvane {

// How one model of a batch ended, appended to its padded name.
inline constexpr const char* kInvalidModelFile = " = Fail (invalid model file)";
inline constexpr const char* kOpenFileError = " = Fail (open file error)";
inline constexpr const char* kCompileError = " = Fail (compile error)";
inline constexpr const char* kRunTimeError = " = Fail (run-time error)";
inline constexpr const char* kCsvWriteError = " = Fail (CSV file could not be written)";
// The model's CSV files would have the names of an earlier file's of the batch.
inline constexpr const char* kCsvNamesTaken = " = Fail (CSV file names taken by an earlier file)";
inline constexpr const char* kSuccess = " = Success";
// " = Fail (file "NAME" is open)".
std::string FileOpenSuffix(const std::string& name);

// A file name padded with "." to 30 characters; a longer name gets one blank.
std::string PadFileName(std::string name);

// The elapsed time in hours, in hours, minutes or seconds: "2 hours",
// "5 minutes", "30 seconds" (exactly one minute shows in seconds).
std::string ElapsedTimeText(double hours);

struct BatchSummary {
  bool interrupted = false;
  std::string folder;                // ends with a delimiter
  std::vector<std::string> entries;  // padded names with their results
  std::string start;                 // date and time
  std::string finish;
  double elapsedHours = 0;
};

// The batch report, line by line.
std::vector<std::string> BatchReportLines(const BatchSummary& summary);

}  // namespace corvane
