#pragma once

// The folders the commands take (--out, a sweep's DIR): the check of their
// names and their form in messages and printed commands.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

namespace corvane::cli {

// Refuses an empty folder name as a usage error.
CLI::Validator FolderName();

// A folder as the user gave it, made absolute, without "." and ".." parts or
// a trailing slash, as the messages and the printed commands name it ("."
// gives the current folder's path).
std::filesystem::path GivenFolder(const std::string& given);

}  // namespace corvane::cli
