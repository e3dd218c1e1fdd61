#include "cli/compile_commands.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/file_commands.h"
#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "compiler/compile.h"

namespace corvane::cli {
namespace {

constexpr const char* kPages[] = {"Building",    "Sources",    "Sinks", "Settled Dust",
                                  "Airborne PM", "Conditions", "Output"};

// Where a fault lies, in the words of the window: page, sub-page, field, cell.
std::string DescribeLocation(const FaultLocation& location) {
  if (location.page < 0 || location.page >= static_cast<int>(std::size(kPages))) return {};
  std::string text = std::string("page \"") + kPages[location.page] + "\"";
  if (location.subPage >= 0) text += ", sub-page " + std::to_string(location.subPage + 1);
  if (!location.control.empty()) text += ", " + location.control;
  if (location.column >= 0)
    text += ", column " + std::to_string(location.column) + ", row " + std::to_string(location.row);
  return text;
}

int Check(const std::string& modelFile) {
  ModelDocument document;
  if (Status status = OpenModel(modelFile, document); !status.ok()) return ReportFailure(status);
  CompileResult result = CompileModel(document);
  if (result.outcome.ok()) {
    std::cout << kCompilationSuccessful << '\n';
    return kExitOk;
  }
  // A line break inside a message is a carriage return; a terminal wants LF.
  std::string message = result.outcome.status.text();
  std::replace(message.begin(), message.end(), '\r', '\n');
  std::cout << message << '\n';
  if (std::string where = DescribeLocation(result.outcome.location); !where.empty())
    std::cout << "Where: " << where << '\n';
  return kExitFault;
}

}  // namespace

void AddCompileCommands(CLI::App& app, int& exitCode) {
  auto* check = app.add_subcommand(
      "check", "Open and compile a model; prints \"Compilation successful.\" or the fault");
  auto model = std::make_shared<std::string>();
  check->add_option("MODEL", *model, "model file (.svoc)")->required();
  check->callback([&exitCode, model] { exitCode = Check(*model); });
}

}  // namespace corvane::cli
