#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFault = 1;      // the model or its file has a fault
inline constexpr int kExitIoFailure = 2;  // a file could not be read or written

// check-file MODEL and resave IN OUT.
void AddFileCommands(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
