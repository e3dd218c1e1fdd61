#include "run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_support.h"

namespace uninstall_test {

namespace fs = std::filesystem;

namespace {

// A program that runs longer than this is stopped, so that a fault that makes
// it loop fails the test instead of hanging it.
constexpr auto kTimeLimit = std::chrono::seconds(20);

// Waits for the child, or ends its whole process group at the time limit.
// Returns the exit code, or -1.
int WaitWithTimeLimit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input, const fs::path& scratch_folder) {
  const fs::path input_file = scratch_folder / "process-input";
  const fs::path output_file = scratch_folder / "process-output";
  WriteFile(input_file, input);

  std::vector<std::string> texts = command;
  std::vector<std::string> variables;
  for (const auto& [name, value] : environment)
    variables.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& text : texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    const int in = open(input_file.c_str(), O_RDONLY);
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (child > 0) setpgid(child, child);  // also here, so the group exists before any kill
  ProcessResult result;
  if (child > 0) result.exit_code = WaitWithTimeLimit(child);
  result.output = ReadFile(output_file);
  fs::remove(input_file);
  fs::remove(output_file);
  return result;
}

}  // namespace uninstall_test
