// Model files edited or damaged outside the program: every one is refused with
// a clear status or read within the tables' bounds, and a refused file leaves
// the document as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/text_encoding.h"
#include "document/model_file.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

// Index of the line `offset` lines after the marker of `page`.
std::size_t After(const Lines& lines, int page, std::size_t offset) {
  auto marker = std::find(lines.begin(), lines.end(), PageMarker(page));
  return static_cast<std::size_t>(marker - lines.begin()) + offset;
}

// Parses into a document that already holds a model and checks that a refusal
// leaves it untouched.
Status ParseKeepingOnFailure(const std::string& bytes) {
  ModelDocument document;
  document.roomVolume = "untouched";
  std::string before = ModelFileBytes(document);
  Status status = ParseModel(bytes, document);
  if (!status.ok()) {
    EXPECT_EQ(ModelFileBytes(document), before) << status.detail();
  }
  return status;
}

TEST(MalformedFile, TruncatedAfterEveryLine) {
  Lines lines = SplitLines(ReadFixture("full.svoc"));
  for (std::size_t kept = 0; kept <= lines.size(); ++kept) {
    Status status = ParseKeepingOnFailure(Join(Lines(lines.begin(), lines.begin() + kept)));
    // Only the closing "end of file" line may be missing.
    EXPECT_EQ(status.ok(), kept + 1 >= lines.size()) << kept << " lines: " << status.detail();
  }
}

TEST(MalformedFile, TruncatedInsideALine) {
  std::string bytes = ReadFixture("full.svoc");
  // A cut inside the output list may still read; whatever is refused leaves
  // the document untouched (checked inside).
  for (std::size_t kept = 0; kept < bytes.size(); kept += 7)
    static_cast<void>(ParseKeepingOnFailure(bytes.substr(0, kept)));
}

struct Corruption {
  const char* what;
  int page;
  std::size_t offset;  // line after the page's marker
  const char* text;
  const char* detail;  // part of the refusal's detail; empty when the file is read
};

TEST(MalformedFile, CountsThatDoNotFit) {
  const Corruption corruptions[] = {
      {"negative notes count", 0, 1, "-1", "out of range"},
      {"notes count past the end", 0, 1, "1000000", "ends inside"},
      {"notes count overflow", 0, 1, "99999999999999999999", "integer was expected"},
      {"text for the notes count", 0, 1, "two", "integer was expected"},
      {"number with a unit", 0, 1, "2lines", "integer was expected"},
      {"ventilation mode 2", 0, 6, "2", "out of range"},
      {"ventilation columns negative", 0, 7, "-3", "out of range"},
      {"ventilation rows huge", 0, 8, "1099511627776", "ends inside"},
      {"negative column count", 1, 1, "-1", "out of range"},
      {"column count of no real model", 1, 1, "2147483647", "out of range"},
      {"column count just above the cap", 1, 1, "1001", "out of range"},
      {"more columns than stored", 1, 1, "5", "marker of page 2"},
      {"row count past the end", 1, 2, "1000000000000", "ends inside"},
      {"negative row count", 2, 2, "-6", "out of range"},
      {"text for a column count", 2, 1, "abc", "integer was expected"},
      {"row count 0 turns the cells into stray lines", 4, 2, "0", ""},
      {"time unit 3", 10, 3, "3", "out of range"},
      {"points item 7", 10, 4, "7", "out of range"},
      {"negative output count", 10, 5, "-5", "out of range"},
      {"output count past the end", 10, 5, "40", "ends inside"},
      {"count followed by words", 2, 1, "2 columns", ""},
      {"signed count", 2, 1, "+2", ""},
  };
  Lines original = SplitLines(ReadFixture("full.svoc"));
  for (const Corruption& c : corruptions) {
    Lines lines = original;
    lines.at(After(lines, c.page, c.offset)) = c.text;
    Status status = ParseKeepingOnFailure(Join(lines));
    if (*c.detail == '\0') {
      EXPECT_TRUE(status.ok()) << c.what << ": " << status.detail();
    } else {
      EXPECT_TRUE(status.isIoFailure()) << c.what;
      EXPECT_NE(status.detail().find(c.detail), std::string::npos)
          << c.what << ": " << status.detail();
    }
  }
}

TEST(MalformedFile, SurplusRowsAndColumnsAreReadAndDropped) {
  Lines lines = SplitLines(ReadFixture("full.svoc"));
  // Surface sinks: 12 rows where the table has 9.
  std::size_t sink = After(lines, 4, 2);
  lines[sink] = "12";
  lines.insert(lines.begin() + sink + 9, {"row 9", "row 10", "row 11"});
  // Ventilation table: 4 columns of 7 rows where it has 3 columns of 6 rows.
  std::size_t ventilation = After(lines, 0, 7);
  Lines block{"4", "7"};
  for (int column = 0; column < 4; ++column)
    for (int row = 1; row < 7; ++row)
      block.push_back("c" + std::to_string(column) + "r" + std::to_string(row));
  lines.erase(lines.begin() + ventilation, lines.begin() + ventilation + 17);
  lines.insert(lines.begin() + ventilation, block.begin(), block.end());

  ModelDocument document;
  Status status = ParseModel(Join(lines), document);
  ASSERT_TRUE(status.ok()) << status.detail();
  EXPECT_EQ(document.table(TableId::SK2).grid.cell(1, 8), "");
  EXPECT_EQ(document.table(TableId::SK2).grid.rowCount(), 9);
  EXPECT_EQ(document.table(TableId::dust1).name(1), "House dust");
  EXPECT_EQ(document.Grid_NN.columnCount(), 3);
  EXPECT_EQ(document.Grid_NN.rowCount(), 6);
  EXPECT_EQ(document.Grid_NN.cell(0, 5), "c0r5");
  EXPECT_EQ(document.Grid_NN.cell(2, 1), "c2r1");
  EXPECT_EQ(document.Grid_NN.cell(2, 5), "c2r5");
  EXPECT_EQ(document.roomVolume, "30");
  EXPECT_EQ(document.table(TableId::APM3).name(1), "Oil mist");
}

TEST(MalformedFile, GarbageBytesNeverCrash) {
  std::mt19937 random(20261216);
  std::string valid = ReadFixture("full.svoc");
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes = valid;
    int flips = 1 + static_cast<int>(random() % 8);
    for (int flip = 0; flip < flips; ++flip)
      bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    ModelDocument document;
    if (ParseModel(bytes, document).ok()) {
      // Whatever was read is written as a valid file that reads back the same.
      std::string written = ModelFileBytes(document);
      ModelDocument again;
      ASSERT_TRUE(ParseModel(written, again).ok());
      EXPECT_EQ(ModelFileBytes(again), written);
    }
    std::string noise = "SVOC";
    for (int i = 0; i < 2000; ++i)
      noise += static_cast<char>(random() % 256);
    EXPECT_FALSE(ParseKeepingOnFailure(noise).ok());
  }
}

class MalformedFileOnDisk : public TemporaryFolderTest {};

TEST_F(MalformedFileOnDisk, EmptyFilesFoldersAndMissingFilesAreIoFailures) {
  ModelDocument document;
  EXPECT_TRUE(ReadModel(Write("empty.svoc", ""), document).isIoFailure());
  EXPECT_TRUE(ReadModel(folder_, document).isIoFailure());
  EXPECT_TRUE(ReadModel(folder_ / "missing.svoc", document).isIoFailure());
  EXPECT_TRUE(CheckModelFile(folder_).isIoFailure());
  EXPECT_EQ(CheckModelFile(Write("bom.svoc", "\xEF\xBB\xBFSVOC")).text(), kUnrecognizableFormat);
}

TEST(MalformedFile, AModelTooLargeForMemoryIsAStatusNotACrash) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit this test sets";
#endif
  // Eight million notes lines: 8 MB of file, 256 MB as notes.
  Lines lines = SplitLines(ModelFileBytes(ModelDocument()));
  const std::size_t count = After(lines, 0, 1);
  const std::string bytes = Join(Lines(lines.begin(), lines.begin() + count)) + "8000000\r\n" +
                            std::string(8000000, '\n') +
                            Join(Lines(lines.begin() + count + 2, lines.end()));
  ChildResult result = RunInChild(
      [&] {
        ModelDocument document;
        return ParseModel(bytes, document).detail();
      },
      {.addressSpaceLimit = 192L << 20});
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.output, "not enough memory to hold the model");
}

}  // namespace
}  // namespace corvane
