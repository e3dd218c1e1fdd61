#pragma once

// Runs a piece of a test in a child process: under a file-size limit (a full
// disk) or a memory limit, without the superuser's rights (so that a read-only folder binds), or
// to be killed at a random moment.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

namespace corvane {

struct ChildOptions {
  long fileSizeLimit = -1;     // bytes a file may grow to; -1 for no limit
  long addressSpaceLimit = -1;  // bytes of memory the process may map; -1 for no limit
  bool ignoreFileSizeSignal = false;  // a write past the limit fails instead of killing
  bool unprivileged = false;          // run as nobody when started as root
};

struct ChildResult {
  std::string output;  // what the body returned
  int signal = 0;      // the signal that ended the child, 0 when it returned
};

// The body's text comes back through a pipe.
inline ChildResult RunInChild(const std::function<std::string()>& body,
                              const ChildOptions& options = {}) {
  int channel[2];
  if (::pipe(channel) != 0) return {"pipe failed", 0};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(2);
    if (options.ignoreFileSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
    for (auto [resource, bytes] : {std::pair{RLIMIT_FSIZE, options.fileSizeLimit},
                                   std::pair{RLIMIT_AS, options.addressSpaceLimit}}) {
      if (bytes < 0) continue;
      rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      ::setrlimit(resource, &limit);
    }
    const std::string output = body();
    [[maybe_unused]] ssize_t written = ::write(channel[1], output.data(), output.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    result.output.append(buffer, static_cast<std::size_t>(count));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace corvane
