/*
 * Reads and writes the model file: Latin-1 text in eleven pages, each introduced by a marker line,
 * holding the building data, the nine component tables and the simulation conditions. ParseModel
 * first runs the format check, then reads page by page through LineReader into a copy of the
 * document, and assigns the copy only when every page was read. Counts come before the lists and
 * cells they announce. ModelFileBytes writes the same sequence in the same order, with a marker
 * before each page.
 */
#include "document/model_file.h"

#include <array>
#include <charconv>
#include <new>
#include <vector>

#include "common/text_encoding.h"
#include "common/text_file.h"

namespace corvane {
namespace {

constexpr int kPageCount = 11;
// Each title is part of its page's marker line, so changing a title changes the marker the check
// looks for.
constexpr std::array<const char*, kPageCount> kPageTitles{
    "Building",
    "Sources(1): Diffusion",
    "Sources(2): Empirical",
    "Sorption(1): Diffusion",
    "Sorption(2): Langmuir",
    "Dust(1): Permeable",
    "Dust(2): Langmuir",
    "Airborne PM (1): Permeable",
    "Airborne PM (2): Langmuir)",
    "Airborne PM (3): Liquid film",
    "Simulation conditions",
};
// The index of the simulation-conditions page, the last entry of kPageTitles.
constexpr int kConditionsPage = 10;

// Reads a model file line by line, counting lines for the error texts. Lines
// are found as they are read, so a large file costs no more than its bytes.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}

  bool atEnd() const { return rest_.empty(); }

  // The next line without its LF or CR LF; empty at the end of the file.
  std::string_view nextLine() {
    std::size_t end = rest_.find('\n');
    // When no LF is left, end is npos: substr takes the rest and the whole remainder is consumed,
    // so a last line without a line end is still returned.
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    // A CR is stripped only when a LF followed it, so a lone CR at the very end of the bytes stays
    // in the line.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    // The count is incremented once per line handed out, so after a read it is the 1-based number
    // of the line just read; failure() reports that number.
    ++lineNumber_;
    return line;
  }

  // Moves past the next line equal to `marker`; false at the end of the file.
  bool skipTo(const std::string& marker) {
    // The whole line must equal the marker after its CR is removed, and every line before it is
    // passed over.
    while (!atEnd())
      if (nextLine() == marker) return true;
    return false;
  }

  // The next line as text (Latin-1 decoded).
  Status readText(std::string& text) {
    if (atEnd()) return endOfFile();
    // The document holds UTF-8; the writer converts back with Utf8ToLatin1.
    text = Latin1ToUtf8(nextLine());
    return Status::Ok();
  }

  // Blank lines and leading blanks are skipped, then an optionally signed
  // decimal integer is read; the rest of its line is ignored.
  Status readInteger(long long& value) {
    std::string_view line;
    do {
      if (atEnd()) return endOfFile();
      // Blank lines before the integer are skipped; running out of lines gives the end-of-file
      // failure instead of a line number.
      line = nextLine();
    } while (Trim(line).empty());
    // The line is not blank, so start is a valid position; end may be npos, and end - start then
    // reaches the end of the line.
    std::size_t start = line.find_first_not_of(" \t");
    std::size_t end = line.find_first_of(" \t", start);
    std::string_view token = line.substr(start, end - start);
    // from_chars takes no leading '+', so one is dropped: "+12" reads as 12.
    if (token.starts_with('+')) token.remove_prefix(1);
    auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must convert: "12abc" stops early and fails, a lone "+" leaves an empty
    // token, and a value beyond long long fails through the error code.
    if (error != std::errc() || stop != token.data() + token.size() || token.empty())
      return failure("an integer was expected, found \"" + Latin1ToUtf8(line) + "\"");
    return Status::Ok();
  }

  // An integer in [low, high].
  Status readCount(const char* what, long long low, long long high, long long& value) {
    Status status = readInteger(value);
    // The range is tested only after a successful read; a read failure is passed on unchanged.
    if (status.ok() && (value < low || value > high))
      return failure(std::string(what) + " " + std::to_string(value) + " is out of range (" +
                     std::to_string(low) + " to " + std::to_string(high) + ")");
    return status;
  }

  Status failure(const std::string& what) const {
    return Status::IoFailure("line " + std::to_string(lineNumber_) + ": " + what);
  }

 private:
  // This message carries no line number.
  Status endOfFile() const { return Status::IoFailure("the file ends inside a page"); }

  std::string_view rest_;
  std::size_t lineNumber_ = 0;
};

// Reads `columns` x `rows` cells column by column. Cells that fall outside the
// grid are read and dropped, so that the next page is still found.
Status ReadCells(LineReader& reader, StringGrid& grid, long long columns, int firstColumn,
                 long long firstRow, long long rows) {
  std::string text;
  // Each column takes rows - firstRow lines: with firstRow 1 and rows 6, that is five lines per
  // column.
  for (long long column = 0; column < columns; ++column) {
    for (long long row = firstRow; row < rows; ++row) {
      if (Status status = reader.readText(text); !status.ok()) return status;
      // A row beyond the grid is still read, which keeps the reader in step with the file; setCell
      // adds columns when firstColumn + column lies past the last one.
      if (row < grid.rowCount())
        grid.setCell(firstColumn + static_cast<int>(column), static_cast<int>(row), text);
    }
  }
  return Status::Ok();
}

Status SkipToPage(LineReader& reader, int page) {
  // The reader only moves forward, so a marker must follow the data of the earlier pages; lines
  // left over after a page's announced cells are passed over here.
  if (reader.skipTo(PageMarker(page))) return Status::Ok();
  return Status::IoFailure("the marker of page " + std::to_string(page) +
                           " is not where the data of the pages before it end");
}

Status ReadBuilding(LineReader& reader, ModelDocument& document) {
  long long count = 0;
  // A count larger than the lines left in the file ends in the end-of-file failure while reading
  // the notes.
  if (Status status = reader.readCount("the number of notes lines", 0, 1LL << 40, count);
      !status.ok())
    return status;
  // Notes are replaced, not appended to; the caller passes a copy, so on failure the caller's
  // notes stay as they were.
  document.notes.clear();
  for (long long line = 0; line < count; ++line) {
    std::string text;
    if (Status status = reader.readText(text); !status.ok()) return status;
    document.notes.push_back(std::move(text));
  }
  long long mode = 0;
  Status status = reader.readText(document.roomVolume);
  if (status.ok()) status = reader.readText(document.baseVentilation);
  if (status.ok()) status = reader.readCount("the ventilation mode", 0, 1, mode);
  if (!status.ok()) return status;
  document.ventilationMode = static_cast<int>(mode);
  if (mode == kConstantVentilation) return Status::Ok();
  long long columns = 0, rows = 0;
  status =
      reader.readCount("the column count of the ventilation table", 0, kMaxFileColumns, columns);
  if (status.ok())
    status = reader.readCount("the row count of the ventilation table", 0, 1LL << 40, rows);
  if (!status.ok()) return status;
  // Columns beyond the table's three are read and dropped.
  StringGrid surplus(0, 0);
  for (long long column = 0; column < columns && status.ok(); ++column) {
    StringGrid& target = column < document.Grid_NN.columnCount() ? document.Grid_NN : surplus;
    // Each file column is read on its own, into the same column of Grid_NN, from row 1 on, leaving
    // the header row as it is; this matches the writer, which stores columns from 0 and rows from
    // 1.
    status = ReadCells(reader, target, 1, static_cast<int>(column), 1, rows);
  }
  return status;
}

Status ReadTable(LineReader& reader, ComponentTable& table) {
  long long columns = 0, rows = 0;
  Status status = reader.readCount("the column count", 0, kMaxFileColumns, columns);
  if (status.ok()) status = reader.readCount("the row count", 0, 1LL << 40, rows);
  if (!status.ok()) return status;
  // The counter follows the count: 3 columns give c_avail 4, so used columns 1 to 3.
  table.c_avail = static_cast<int>(columns) + 1;
  // This makes sure the grid reaches column c_avail, so that columns beyond the shown ones exist
  // before their cells are written.
  table.ensureColumnAtCounter();
  // Only rows from the kind's firstStoredRow on are in the file; rows before it keep what the grid
  // held.
  return ReadCells(reader, table.grid, columns, 1, table.kind().firstStoredRow, rows);
}

Status ReadConditions(LineReader& reader, ModelDocument& document) {
  long long unit = 0, points = 0, count = 0;
  Status status = reader.readText(document.airInitial);
  if (status.ok()) status = reader.readText(document.duration);
  if (status.ok())
    status =
        reader.readCount("the time unit", 0, static_cast<long long>(kTimeUnits.size()) - 1, unit);
  if (status.ok())
    status = reader.readCount("the number-of-points item", 0,
                              static_cast<long long>(kOutputPointChoices.size()) - 1, points);
  if (status.ok()) status = reader.readCount("the number of output types", 0, 1LL << 40, count);
  if (!status.ok()) return status;
  // Nothing is assigned until all three counts have been read and range-checked.
  document.timeUnit = static_cast<int>(unit);
  document.outputPoints = static_cast<int>(points);
  document.outputTypes.clear();
  for (long long line = 0; line < count; ++line) {
    std::string text;
    if (Status lineStatus = reader.readText(text); !lineStatus.ok()) return lineStatus;
    document.outputTypes.push_back(std::move(text));
  }
  return Status::Ok();
}

// Values are single-line texts; a line break inside one would shift every
// value after it, so it is written as a blank.
void AppendLine(std::string& bytes, std::string_view utf8) {
  // UTF-8 from the document becomes Latin-1 for the file, the reverse of readText.
  std::string line = Utf8ToLatin1(utf8);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  bytes += line;
  // Lines end in CR LF; the reader drops the CR again.
  bytes += "\r\n";
}

void AppendInteger(std::string& bytes, long long value) {
  AppendLine(bytes, std::to_string(value));
}

}  // namespace

std::string PageMarker(int page) {
  // at() throws std::out_of_range for a page outside 0 to 10.
  return "***** SVOC @@Page " + std::to_string(page) + " ***** " + kPageTitles.at(page);
}

Status CheckModelBytes(std::string_view bytes) {
  if (bytes.size() < 4) return Status::IoFailure("the file is shorter than four bytes");
  // The identification line written by ModelFileBytes begins with these four bytes.
  if (bytes.substr(0, 4) != "SVOC") return Status::Fault(kUnrecognizableFormat);
  LineReader reader(bytes);
  // One reader searches for the markers in order, so a marker that stands before its predecessor's
  // has already been passed over and then counts as missing.
  for (int page = 0; page < kPageCount; ++page)
    // A marker must be found and followed by at least one more line.
    if (!reader.skipTo(PageMarker(page)) || reader.atEnd()) return Status::Fault(kIncompleteFile);
  return Status::Ok();
}

Status CheckModelFile(const std::filesystem::path& path) {
  std::string bytes;
  if (Status status = ReadFileBytes(path, bytes); !status.ok()) return status;
  return CheckModelBytes(bytes);
}

Status ParseModel(std::string_view bytes, ModelDocument& document) {
  if (Status status = CheckModelBytes(bytes); !status.ok()) return status;
  // Notes and output lines are kept one string each; a file of millions of
  // them may not fit in memory, which is its fault, not a crash.
  try {
    // The read goes into a copy that starts from the current document, so anything the file does
    // not set keeps its value, and a failure partway, bad_alloc included, leaves the caller's
    // document untouched.
    ModelDocument result = document;
    LineReader reader(bytes);
    Status status = SkipToPage(reader, 0);
    if (status.ok()) status = ReadBuilding(reader, result);
    // Each table is read after its own page marker, in array order; as the reader only moves
    // forward, each table's page must come after the previous table's in the file, which is the
    // order the writer uses.
    for (ComponentTable& table : result.tables) {
      if (status.ok()) status = SkipToPage(reader, table.kind().filePage);
      if (status.ok()) status = ReadTable(reader, table);
    }
    if (status.ok()) status = SkipToPage(reader, kConditionsPage);
    if (status.ok()) status = ReadConditions(reader, result);
    // The copy replaces the document only when every page was read.
    if (status.ok()) document = std::move(result);
    return status;
  } catch (const std::bad_alloc&) {
    // bad_alloc from any of the reads above lands here and becomes an I/O failure.
    return Status::IoFailure("not enough memory to hold the model");
  }
}

Status ReadModel(const std::filesystem::path& path, ModelDocument& document) {
  std::string bytes;
  if (Status status = ReadFileBytes(path, bytes); !status.ok()) return status;
  return ParseModel(bytes, document);
}

std::string ModelFileBytes(const ModelDocument& document) {
  std::string bytes;
  AppendLine(bytes, kModelIdentification);
  AppendLine(bytes, PageMarker(0));
  AppendInteger(bytes, static_cast<long long>(document.notes.size()));
  for (const std::string& line : document.notes)
    AppendLine(bytes, line);
  AppendLine(bytes, document.roomVolume);
  AppendLine(bytes, document.baseVentilation);
  AppendInteger(bytes, document.ventilationMode);
  // Only variable ventilation writes the table; ReadBuilding returns right after mode 0.
  if (document.ventilationMode > 0) {
    const StringGrid& grid = document.Grid_NN;
    // The full column and row counts are written, with rows from 1 on: for the 3 x 6 grid that is
    // 5 lines per column, 15 in all, just what the reader takes.
    AppendInteger(bytes, grid.columnCount());
    AppendInteger(bytes, grid.rowCount());
    for (int column = 0; column < grid.columnCount(); ++column)
      for (int row = 1; row < grid.rowCount(); ++row)
        AppendLine(bytes, grid.cell(column, row));
  }
  for (const ComponentTable& table : document.tables) {
    const TableKind& kind = table.kind();
    AppendLine(bytes, PageMarker(kind.filePage));
    AppendInteger(bytes, table.dataColumnCount());
    // The kind's full row count is written, with cells from firstStoredRow on, the same range
    // ReadTable uses.
    AppendInteger(bytes, kind.rowCount);
    for (int column = 1; column < table.c_avail; ++column)
      for (int row = kind.firstStoredRow; row < kind.rowCount; ++row)
        AppendLine(bytes, table.grid.cell(column, row));
  }
  AppendLine(bytes, PageMarker(kConditionsPage));
  AppendLine(bytes, document.airInitial);
  AppendLine(bytes, document.duration);
  AppendInteger(bytes, document.timeUnit);
  AppendInteger(bytes, document.outputPoints);
  AppendInteger(bytes, static_cast<long long>(document.outputTypes.size()));
  for (const std::string& line : document.outputTypes)
    AppendLine(bytes, line);
  // A closing line after the last page, which ParseModel does not read.
  AppendLine(bytes, "end of file");
  return bytes;
}

Status WriteModel(const std::filesystem::path& path, const ModelDocument& document) {
  return WriteFileAtomically(path, ModelFileBytes(document));
}

}  // namespace corvane
