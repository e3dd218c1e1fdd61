#pragma once

// Starts a program as from a user's terminal: its standard error is a
// pseudo-terminal, so it draws what it draws for people (progress bars), and
// the test reads it to wait for a line instead of sleeping. Standard output
// goes to a file.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

class TerminalChild {
 public:
  TerminalChild(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    int terminal = -1;
    if (::openpty(&master_, &terminal, nullptr, nullptr, nullptr) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, STDIN_FILENO);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(terminal, STDERR_FILENO);
      ::close(master_);
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(terminal);
  }
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;
  ~TerminalChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Reads the terminal until what the program wrote holds `text`; false when
  // the program closed it first (or wrote nothing for two minutes, so that a
  // hung program fails the test instead of hanging it).
  bool WaitFor(const std::string& text) {
    while (written_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }

  void Signal(int signal) const { ::kill(pid_, signal); }

  // Reads the terminal to its end and returns the wait status.
  int Wait() {
    while (ReadSome()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

  // All the program wrote to its terminal so far.
  const std::string& written() const { return written_; }

 private:
  bool ReadSome() {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, 120000) <= 0) return false;
    char buffer[4096];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;  // EIO: the program's side is closed
    written_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string written_;
};

}  // namespace corvane
