#include "batch/batch_report.h"

#include "common/number_format.h"

namespace corvane {

std::string FileOpenSuffix(const std::string& name) {
  return " = Fail (file \"" + name + "\" is open)";
}

std::string PadFileName(std::string name) {
  // Characters, not bytes: continuation bytes of UTF-8 do not count.
  std::size_t characters = 0;
  for (char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  if (characters >= 30) return name + " ";
  return name + std::string(30 - characters, '.');
}

std::string ElapsedTimeText(double hours) {
  auto text = [](double value) { return FormatGeneral(value, 3, 5); };
  if (hours >= 1) return text(hours) + " hours";
  if (hours * 60 > 1) return text(hours * 60) + " minutes";
  return text(hours * 3600) + " seconds";
}

std::vector<std::string> BatchReportLines(const BatchSummary& summary) {
  std::vector<std::string> lines{"PROGRAM Corvane:  RUN-BATCH REPORT", ""};
  if (summary.interrupted) lines.insert(lines.end(), {"(USER INTERUPTED)", ""});
  lines.push_back("Folder = " + summary.folder);
  lines.push_back("Number of model files selected = " + std::to_string(summary.entries.size()));
  lines.emplace_back();
  for (const std::string& entry : summary.entries)
    lines.push_back("     " + entry);
  lines.emplace_back();
  lines.push_back("Start date/time  = " + summary.start);
  lines.push_back("Finish date/time = " + summary.finish);
  lines.push_back("Time elapsed     = " + ElapsedTimeText(summary.elapsedHours));
  return lines;
}

}  // namespace corvane
