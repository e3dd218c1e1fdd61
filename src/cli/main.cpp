// corvane-cli: the headless side of Corvane, for scripts and batch work.
#include <CLI/CLI.hpp>

#include <clocale>

#include "cli/batch_command.h"
#include "cli/compile_commands.h"
#include "cli/file_commands.h"
#include "cli/run_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Corvane: simulates one semi-volatile organic compound in one well-mixed room.",
               "corvane-cli"};
  std::setlocale(LC_TIME, "");  // reports carry the date in the user's own format
  app.set_version_flag("--version", std::string("corvane-cli ") + CORVANE_VERSION);
  app.require_subcommand(1);
  int exitCode = corvane::cli::kExitOk;
  corvane::cli::AddFileCommands(app, exitCode);
  corvane::cli::AddCompileCommands(app, exitCode);
  corvane::cli::AddBatchCommand(app, exitCode);
  corvane::cli::AddRunCommand(app, exitCode);
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}
