#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace corvane {

inline constexpr int kRecentFilesLimit = 10;

// Reads the recent-files list, one full model path per line, most recent first.
// A list that does not exist yet is empty; any other read failure is an I/O
// failure.
Status ReadRecentFiles(const std::filesystem::path& file, std::vector<std::string>& paths);

// Puts a path at the top of the list: an entry equal to it without regard to
// letter case is removed first, and the list is cut to its limit.
void PutOnTop(std::vector<std::string>& paths, const std::string& path);

// Reads the list, puts the path on top and writes the list back (CR LF lines).
Status UpdateRecentFiles(const std::filesystem::path& file, const std::string& path);

}  // namespace corvane
