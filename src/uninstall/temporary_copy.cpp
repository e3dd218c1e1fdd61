#include "temporary_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "file_removal.h"

namespace uninstall {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryCopyPath(const fs::path& temporary_folder) {
  return temporary_folder / kProgramFileName;
}

bool CopyBytes(int from, int to) {
  char buffer[65536];
  while (true) {
    const ssize_t count = read(from, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) return false;
    for (ssize_t written = 0; written < count;) {
      const ssize_t step = write(to, buffer + written, static_cast<std::size_t>(count - written));
      if (step < 0) return false;
      written += step;
    }
  }
}

// Writes the copy under a fresh name that no one else can have prepared (the
// temporary folder is shared), then renames it over an older copy: a running
// older copy is not disturbed and a planted link is replaced, never followed.
bool CopyOwnProgramTo(const fs::path& copy) {
  const fs::path partial = copy.string() + "." + std::to_string(getpid()) + ".partial";
  const int source = open(kOwnProgramFile, O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  unlink(partial.c_str());
  const int target =
      open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRWXU);
  bool copied = target >= 0 && CopyBytes(source, target);
  if (target >= 0) copied = close(target) == 0 && copied;
  close(source);
  if (copied && std::rename(partial.c_str(), copy.c_str()) == 0) return true;
  unlink(partial.c_str());
  return false;
}

}  // namespace

bool IsRemovalRun(const std::vector<std::string>& arguments) {
  std::string command_line;
  for (const std::string& argument : arguments) {
    if (!command_line.empty()) command_line += ' ';
    command_line += argument;
  }
  return !command_line.empty() && command_line.back() == 'U';
}

void ContinueFromTemporaryCopy(const fs::path& temporary_folder) {
  if (temporary_folder.empty()) return;
  const fs::path copy = TemporaryCopyPath(temporary_folder);
  if (!CopyOwnProgramTo(copy)) return;
  std::string program = copy.string();
  std::string removal_argument = "U";
  char* const argv[] = {program.data(), removal_argument.data(), nullptr};
  execv(program.c_str(), argv);
  // The copy could not start (a temporary folder mounted without execution,
  // for one); it would only be left behind.
  unlink(program.c_str());
}

void DeleteSelfIfTemporaryCopy(const fs::path& temporary_folder) {
  if (temporary_folder.empty()) return;
  std::error_code error;
  const fs::path copy = TemporaryCopyPath(temporary_folder);
  if (fs::equivalent(kOwnProgramFile, copy, error)) unlink(copy.c_str());
}

}  // namespace uninstall
