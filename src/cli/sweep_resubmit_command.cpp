#include "cli/sweep_resubmit_command.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "cli/folder_option.h"
#include "cli/report_status.h"
#include "cli/sweep_reports.h"
#include "common/parallel_for.h"
#include "sweep/sweep_resubmission.h"
#include "sweep/variant_files.h"

extern char** environ;

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;

struct ResubmitOptions {
  std::string folder;
  bool submit = false;
};

// Runs the command (found on PATH, no shell between) and waits for it; its
// output is ours. Empty when it succeeded, else what went wrong.
std::string RunCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::cout << std::flush;
  pid_t child = 0;
  if (const int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ))
    return "cannot run " + command[0] + ": " + std::strerror(error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return command[0] + ": " + std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return command[0] + " did not succeed (" +
         (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                            : "ended by signal " + std::to_string(WTERMSIG(status))) +
         ")";
}

std::string CommandText(const std::vector<std::string>& command) {
  std::string text;
  for (const std::string& word : command)
    text += (text.empty() ? "" : " ") + ShellWord(word);
  return text;
}

int Resubmit(const ResubmitOptions& options) {
  const fs::path folder = GivenFolder(options.folder);
  Resubmission found;
  const int threads = ProcessorCount();
  if (Status status = FindResubmission(folder, found, threads); !status.ok())
    return ReportSweepFault(folder.string(), status);
  if (found.tasks.empty()) {
    std::cerr << "Every variant in " << folder.string()
              << " has complete results: no task to submit again\n";
    return kExitOk;
  }
  std::cerr << found.incomplete << " variants without complete results, in " << found.tasks.size()
            << " of the " << found.chunks << " array tasks\n";
  if (!options.submit) {
    std::cout << CommandText(found.command) << '\n';
    return kExitOk;
  }
  std::cerr << "Submitting: " << CommandText(found.command) << '\n';
  // A submission that fails is the cluster's refusal, not the model's fault.
  if (const std::string failure = RunCommand(found.command); !failure.empty()) {
    std::cerr << "corvane-cli: " << failure << '\n';
    return kExitIoFailure;
  }
  return kExitOk;
}

}  // namespace

void AddSweepResubmitCommand(CLI::App& sweep, int& exitCode) {
  auto options = std::make_shared<ResubmitOptions>();
  auto* resubmit = sweep.add_subcommand(
      "resubmit",
      "Once a sweep's Slurm job array has ended: print the sbatch command that submits again "
      "the array tasks whose chunks hold failed or missing variants (each passes over its "
      "complete variants), or run it with --submit");
  resubmit->add_option("DIR", options->folder, "folder of the sweep (its plan)")
      ->required()
      ->check(FolderName());
  resubmit->add_flag("--submit", options->submit, "run the sbatch command instead of printing it");
  resubmit->footer("Example: corvane-cli sweep resubmit sweep --submit");
  resubmit->callback([&exitCode, options] { exitCode = Resubmit(*options); });
}

}  // namespace corvane::cli
