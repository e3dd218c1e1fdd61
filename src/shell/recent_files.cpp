/*
 * Keeps the recent-files list as a text file. Reading decodes the file into paths, PutOnTop
 * reorders them, and UpdateRecentFiles writes the whole list back.
 */
#include "shell/recent_files.h"

#include <algorithm>

#include "common/text_encoding.h"
#include "common/text_file.h"

namespace corvane {

Status ReadRecentFiles(const std::filesystem::path& file, std::vector<std::string>& paths) {
  paths.clear();
  std::error_code error;
  // Only a file that is reported absent without an error gives an empty list; when the check
  // itself fails, the read below reports the failure.
  if (!std::filesystem::exists(file, error) && !error) return Status::Ok();
  std::string bytes;
  if (Status status = ReadFileBytes(file, bytes); !status.ok()) return status;
  // Blank lines are dropped, but the lines that are kept are stored untrimmed.
  for (std::string& line : SplitLines(DecodeText(bytes)))
    if (!Trim(line).empty()) paths.push_back(std::move(line));
  return Status::Ok();
}

void PutOnTop(std::vector<std::string>& paths, const std::string& path) {
  auto same = std::find_if(paths.begin(), paths.end(), [&](const std::string& entry) {
    return EqualIgnoringCase(entry, path);
  });
  if (same != paths.end()) paths.erase(same);
  // The new path goes in with its own letter case, replacing any older spelling.
  paths.insert(paths.begin(), path);
  // Example: ten entries plus a new path not among them make eleven, and the oldest one is
  // dropped.
  if (paths.size() > kRecentFilesLimit) paths.resize(kRecentFilesLimit);
}

Status UpdateRecentFiles(const std::filesystem::path& file, const std::string& path) {
  std::vector<std::string> paths;
  if (Status status = ReadRecentFiles(file, paths); !status.ok()) return status;
  PutOnTop(paths, path);
  // UTF-8 with a byte-order mark, so that any path survives the round trip.
  std::string bytes = "\xEF\xBB\xBF";
  // Every entry ends with CR LF, the last one included.
  for (const std::string& entry : paths)
    bytes += entry + "\r\n";
  return WriteFileAtomically(file, bytes);
}

}  // namespace corvane
