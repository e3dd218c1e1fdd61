#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

// The first executable file of that name in the folders of a PATH value, or
// empty when there is none.
std::filesystem::path FindOnPath(const std::string& name, const std::string& path_variable);

// Runs a program with these arguments (no shell) and waits for it. Returns its
// exit code, or nothing when it could not start or did not exit normally.
std::optional<int> RunProgram(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments);

}  // namespace uninstall
