#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// check-file MODEL and resave IN OUT.
void AddFileCommands(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
