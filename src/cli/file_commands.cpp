#include "cli/file_commands.h"

#include <iostream>
#include <memory>

#include "cli/report_status.h"
#include "document/model_file.h"

namespace corvane::cli {
namespace {

int CheckFile(const std::string& model) {
  Status status = CheckModelFile(model);
  if (status.isIoFailure()) return ReportFailure(status);
  std::cout << status.text() << '\n';
  return status.ok() ? kExitOk : kExitFault;
}

int Resave(const std::string& input, const std::string& output) {
  ModelDocument document;
  if (Status status = ReadModel(input, document); !status.ok()) return ReportFailure(status);
  if (Status status = WriteModel(output, document); !status.ok()) return ReportFailure(status);
  return kExitOk;
}

}  // namespace

void AddFileCommands(CLI::App& app, int& exitCode) {
  auto* checkFile = app.add_subcommand(
      "check-file", "Check a model file's format; prints \"OK\" or the reason it is refused");
  auto model = std::make_shared<std::string>();
  checkFile->add_option("MODEL", *model, "model file (.svoc)")->required();
  checkFile->callback([&exitCode, model] { exitCode = CheckFile(*model); });

  auto* resave = app.add_subcommand(
      "resave", "Read a model file and write it again in the program's own form");
  auto paths = std::make_shared<std::pair<std::string, std::string>>();
  resave->add_option("IN", paths->first, "model file to read")->required();
  resave->add_option("OUT", paths->second, "model file to write (may be IN)")->required();
  resave->callback([&exitCode, paths] { exitCode = Resave(paths->first, paths->second); });
}

}  // namespace corvane::cli
