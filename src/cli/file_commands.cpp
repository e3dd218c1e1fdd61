#include "cli/file_commands.h"

#include <iostream>
#include <memory>

#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "document/model_file.h"

namespace corvane::cli {
namespace {

// The format check that `check` and every other command run first.
int CheckFile(const std::string& model) {
  std::string bytes;
  if (std::optional<int> failed = ReadModelBytes(model, bytes)) return *failed;
  if (Status status = CheckModelBytes(bytes); !status.ok())
    return ReportModelFileFault(model, status);
  std::cout << Status::Ok().text() << '\n';
  return kExitOk;
}

int Resave(const std::string& input, const std::string& output) {
  std::string bytes;
  if (std::optional<int> failed = ReadModelBytes(input, bytes)) return *failed;
  ModelDocument document;
  if (Status status = ParseModel(bytes, document); !status.ok())
    return ReportModelFileFault(input, status);
  if (Status status = WriteModel(output, document); !status.ok()) return ReportFailure(status);
  return kExitOk;
}

}  // namespace

void AddFileCommands(CLI::App& app, int& exitCode) {
  auto* checkFile = app.add_subcommand(
      "check-file",
      "Check a model file's format; prints \"OK\", or the reason it is refused on standard error");
  auto model = std::make_shared<std::string>();
  checkFile->add_option("MODEL", *model, "model file (.svoc)")->required();
  checkFile->footer("Example: corvane-cli check-file room.svoc");
  checkFile->callback([&exitCode, model] { exitCode = CheckFile(*model); });

  auto* resave = app.add_subcommand(
      "resave", "Read a model file and write it again in the program's own form");
  auto paths = std::make_shared<std::pair<std::string, std::string>>();
  resave->add_option("IN", paths->first, "model file to read")->required();
  resave->add_option("OUT", paths->second, "model file to write (may be IN)")->required();
  resave->footer("Example: corvane-cli resave edited.svoc room.svoc");
  resave->callback([&exitCode, paths] { exitCode = Resave(paths->first, paths->second); });
}

}  // namespace corvane::cli
