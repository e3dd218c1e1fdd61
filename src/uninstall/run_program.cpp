/*
 * Finds executables on a colon-separated search path and runs one as a child process without a
 * shell, waiting for its exit code.
 */
#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace uninstall {

namespace fs = std::filesystem;

fs::path FindOnPath(const std::string& name, const std::string& path_variable) {
  std::size_t start = 0;
  // Using <= visits the part after a trailing colon too; empty and relative parts fail is_absolute
  // and are skipped, so "/bin::/usr/bin" tries only /bin and /usr/bin.
  while (start <= path_variable.size()) {
    std::size_t end = path_variable.find(':', start);
    if (end == std::string::npos) end = path_variable.size();
    const fs::path folder = path_variable.substr(start, end - start);
    const fs::path candidate = folder / name;
    std::error_code error;
    if (folder.is_absolute() && fs::is_regular_file(candidate, error) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::optional<int> RunProgram(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argument_texts;
  argument_texts.push_back(program.string());
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argument_texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    execv(program.c_str(), argv.data());
    // Exit code 127 signals a failed execv; the parent maps it to nothing, so a program that
    // itself exits with 127 also reads as not started.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace uninstall
