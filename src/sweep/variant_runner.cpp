#include "sweep/variant_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

extern char** environ;

namespace corvane {
namespace {

void AppendToLog(const std::filesystem::path& log, const std::string& line) {
  std::ofstream(log, std::ios::app) << line << '\n';
}

// Starts one job; its standard output is dropped (the CSV files are its
// results), its standard error goes to the log. -1 when it cannot start.
pid_t Start(const VariantJob& job) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, job.log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<char*> argv;
  for (const std::string& argument : job.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) {
    AppendToLog(job.log, "cannot start " + job.arguments[0] + ": " + std::strerror(error));
    return -1;
  }
  return pid;
}

}  // namespace

int RunVariantJobs(const std::vector<VariantJob>& jobs, int parallel, const std::atomic<bool>& stop,
                   const std::function<void(int done)>& finished) {
  std::map<pid_t, const VariantJob*> running;
  std::size_t next = 0;
  int done = 0;
  while (true) {
    while (!stop && next < jobs.size() &&
           static_cast<int>(running.size()) < std::max(parallel, 1)) {
      const VariantJob& job = jobs[next++];
      const pid_t pid = Start(job);
      if (pid > 0) {
        running[pid] = &job;
      } else if (finished) {
        finished(done);
      }
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;  // a Ctrl-C: the loop looks at `stop`
      break;
    }
    const auto job = running.find(pid);
    if (job == running.end()) continue;
    if (WIFSIGNALED(status))
      AppendToLog(job->second->log,
                  std::string("ended by signal ") + std::to_string(WTERMSIG(status)));
    running.erase(job);
    ++done;
    if (finished) finished(done);
  }
  return done;
}

}  // namespace corvane
