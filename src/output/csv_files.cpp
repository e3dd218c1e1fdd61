#include "output/csv_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "common/text_encoding.h"
#include "common/text_file.h"
#include "output/concentration_table.h"

namespace corvane {
namespace {

// True when the name ends in ".svoc", in any letter case, after at least one
// other character (a name that is only ".svoc" is a hidden file without one).
bool HasModelEnding(const std::string& name) {
  constexpr std::string_view kEnding = ".svoc";
  if (name.size() <= kEnding.size()) return false;
  const std::string_view ending = std::string_view(name).substr(name.size() - kEnding.size());
  return std::equal(ending.begin(), ending.end(), kEnding.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string FolderWithDelimiter(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::absolute(path, error).parent_path();
  if (error) parent = path.parent_path();
  std::string folder = parent.string();
  if (folder.empty() || folder.back() != std::filesystem::path::preferred_separator)
    folder += std::filesystem::path::preferred_separator;
  return folder;
}

// True when another process holds a POSIX record lock or a flock lock on fd.
bool LockedByOther(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  flock(fd, LOCK_UN);
  return false;
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvBaseName(const std::string& modelFileName) {
  if (!HasModelEnding(modelFileName)) return modelFileName;
  return modelFileName.substr(0, modelFileName.size() - 5);
}

std::filesystem::path CsvName(const std::filesystem::path& folder, const std::string& base,
                              CsvKind kind) {
  return folder / (base + (kind == CsvKind::kFlux ? "(Rate)" : "") + ".csv");
}

std::string CsvText(const StringGrid& table, const std::filesystem::path& path,
                    const std::string& dateTime) {
  int rows = 0;
  while (rows < table.rowCount() && !table.cell(0, rows).empty())
    ++rows;
  int columns = 0;
  while (columns < table.columnCount() && !table.cell(columns, 0).empty())
    ++columns;

  std::string text;
  text += "File name =," + CsvField(path.filename().string()) + "\r\n";
  text += "Folder =," + CsvField(FolderWithDelimiter(path)) + "\r\n";
  text += "Date/time =," + CsvField(dateTime) + "\r\n";
  text += "\r\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (column > 0) text += ',';
      text += CsvField(table.cell(column, row));
    }
    text += "\r\n";
  }
  return Utf8ToLatin1(text);
}

std::string CsvDateTime() {
  std::locale locale = std::locale::classic();
  try {
    locale = std::locale("");
  } catch (const std::exception&) {
    // An unknown locale in the environment: keep the classic one.
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream text;
  text.imbue(locale);
  text << std::put_time(&local, "%x %X");
  return text.str();
}

Status WriteCsvText(const std::filesystem::path& path, std::string_view text,
                    Durability durability) {
  // Tested again just before writing: a file tested before a long run may
  // have been opened since.
  if (FileIsOpen(path))
    return Status::IoFailure("cannot write " + path.string() +
                             ": the file is open in another program");
  return WriteFileAtomically(path, text, durability);
}

Status WriteTableAsCsv(const StringGrid& table, const std::filesystem::path& path) {
  return WriteCsvText(path, CsvText(table, path, CsvDateTime()));
}

bool FileIsOpen(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return false;
  const std::filesystem::path lockFile =
      path.parent_path() / (".~lock." + path.filename().string() + "#");
  if (std::filesystem::exists(lockFile, error)) return true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  const bool locked = LockedByOther(fd);
  ::close(fd);
  return locked;
}

std::string OutputFileInUse(const std::filesystem::path& modelPath,
                            const std::filesystem::path& folder, OutputOptionSet options) {
  const std::string base = CsvBaseName(modelPath.filename().string());
  if (HasConcentrationOutput(options)) {
    const auto path = CsvName(folder, base, CsvKind::kConcentration);
    if (FileIsOpen(path)) return path.string();
  }
  if (options.test(kMassFluxOption)) {
    const auto path = CsvName(folder, base, CsvKind::kFlux);
    if (FileIsOpen(path)) return path.filename().string();
  }
  return "OK";
}

}  // namespace corvane
