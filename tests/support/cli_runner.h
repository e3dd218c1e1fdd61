/*
 * Runs the command-line program through a shell with every argument single-quoted. Its standard
 * output is read through a pipe, and its standard error goes to a file in the test's temporary
 * folder that is read back once the program has ended. CliTest builds on TemporaryFolderTest, so
 * its SetUp must create folder_ before Cli or Bytes is called.
 */
#pragma once

// Runs corvane-cli as a user would, capturing its output and exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "support/temporary_folder.h"

namespace corvane {

struct CliRun {
  int exitCode;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Each single quote inside becomes '\'' (close, escaped quote, reopen), so it's gives 'it'\''s'.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class CliTest : public TemporaryFolderTest {
 protected:
  CliRun Cli(const std::vector<std::string>& arguments) {
    std::string command = Quote(program_);
    for (const std::string& argument : arguments)
      command += " " + Quote(argument);
    std::filesystem::path errFile = folder_ / "stderr.txt";
    command += " 2>" + Quote(errFile.string());
    CliRun run{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
      run.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // A program ended by a signal reports -1 instead of an exit code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_TRUE(ReadFileBytes(errFile, run.err).ok()) << errFile;
    return run;
  }
  std::string program_ = CORVANE_CLI;  // the program that Cli runs
  std::string Bytes(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes).ok());
    return bytes;
  }
};

}  // namespace corvane
