#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace uninstall_test {

struct ProcessResult {
  int exit_code = -1;  // -1 when the process did not end normally or was stopped
  std::string output;  // standard output and standard error
};

// Runs a program with exactly these environment variables, feeding it the
// given standard input, and waits for it; after 20 seconds it is stopped.
ProcessResult RunProcess(const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input, const std::filesystem::path& scratch_folder);

}  // namespace uninstall_test
