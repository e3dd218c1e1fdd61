// corvane-cli: the headless side of Corvane, for scripts and batch work.
#include <CLI/CLI.hpp>

#include <clocale>
#include <iostream>
#include <new>

#include "cli/batch_command.h"
#include "cli/compile_commands.h"
#include "cli/file_commands.h"
#include "cli/report_status.h"
#include "cli/run_command.h"
#include "cli/sweep_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Corvane: simulates one semi-volatile organic compound in one well-mixed room.",
               "corvane-cli"};
  std::setlocale(LC_TIME, "");  // reports carry the date in the user's own format
  app.set_version_flag("--version", std::string("corvane-cli ") + CORVANE_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Results go to standard output, messages to standard error. Exit codes: 0 success, "
      "1 a fault in the model, 2 a file that cannot be read or written, 3 a run halted by "
      "numeric difficulties, 4 a batch in which a file failed, 64 a wrong command line, "
      "130 interrupted.\n\nExample: corvane-cli check room.svoc && corvane-cli run room.svoc");
  int exitCode = corvane::cli::kExitOk;
  corvane::cli::AddFileCommands(app, exitCode);
  corvane::cli::AddCompileCommands(app, exitCode);
  corvane::cli::AddBatchCommand(app, exitCode);
  corvane::cli::AddRunCommand(app, exitCode);
  corvane::cli::AddSweepCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end in success; any other wrong command line is a
    // usage error, whatever the parser's own code for it.
    return app.exit(error) == 0 ? corvane::cli::kExitOk : corvane::cli::kExitUsage;
  } catch (const std::bad_alloc&) {
    // The readers turn a model too large for memory into a status; this is the
    // last safety net for anything else, so that no exception reaches the user.
    std::cerr << "corvane-cli: not enough memory to go on\n";
    return corvane::cli::kExitIoFailure;
  } catch (const std::exception& error) {
    std::cerr << "corvane-cli: " << error.what() << '\n';
    return corvane::cli::kExitIoFailure;
  }
  return exitCode;
}
