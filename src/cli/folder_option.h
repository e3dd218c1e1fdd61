#pragma once

#include <filesystem>
#include <string>

namespace corvane::cli {

// A sweep's folder as the user gave it, made absolute, without "." and ".."
// parts or a trailing slash, as the messages and the printed commands name it
// ("." gives the current folder's path).
std::filesystem::path SweepFolder(const std::string& given);

}  // namespace corvane::cli
