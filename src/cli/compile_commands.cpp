#include "cli/compile_commands.h"

#include <iostream>
#include <memory>
#include <optional>

#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "compiler/compile.h"
#include "report/inspect_report.h"

namespace corvane::cli {
namespace {

// Opens and compiles a model; on failure reports it and returns the exit code.
std::optional<int> OpenAndCompile(const std::string& modelFile, CompileResult& result) {
  ModelDocument document;
  if (std::optional<int> failed = OpenModel(modelFile, document)) return failed;
  result = CompileModel(document);
  if (!result.outcome.ok()) return ReportCompileFault(result.outcome);
  return std::nullopt;
}

int Check(const std::string& modelFile) {
  CompileResult result;
  if (std::optional<int> failed = OpenAndCompile(modelFile, result)) return *failed;
  std::cout << kCompilationSuccessful << '\n';
  return kExitOk;
}

int Inspect(const std::string& modelFile) {
  CompileResult result;
  if (std::optional<int> failed = OpenAndCompile(modelFile, result)) return *failed;
  std::filesystem::path labelSet;
  std::vector<std::string> lines;
  Status status = ProgramLabelSet(labelSet);
  if (status.ok()) status = InspectModel(*result.compiled, modelFile, labelSet, lines);
  if (!status.ok()) return ReportSetupFailure(status);
  for (const std::string& line : lines)
    std::cout << line << '\n';
  return kExitOk;
}

}  // namespace

void AddCompileCommands(CLI::App& app, int& exitCode) {
  auto* check = app.add_subcommand(
      "check",
      "Open and compile a model; prints \"Compilation successful.\", or the fault and where "
      "it is in the window on standard error");
  auto model = std::make_shared<std::string>();
  check->add_option("MODEL", *model, "model file (.svoc)")->required();
  check->footer("Example: corvane-cli check room.svoc");
  check->callback([&exitCode, model] { exitCode = Check(*model); });

  auto* inspect = app.add_subcommand(
      "inspect", "Compile a model and print the report of what the compiler made of it");
  auto inspected = std::make_shared<std::string>();
  inspect->add_option("MODEL", *inspected, "model file (.svoc)")->required();
  inspect->footer("Example: corvane-cli inspect room.svoc > room-report.txt");
  inspect->callback([&exitCode, inspected] { exitCode = Inspect(*inspected); });
}

}  // namespace corvane::cli
