/*
 * Exercises the model file format end to end: ModelFileBytes turns a ModelDocument into CR LF
 * lines grouped under page markers, ParseModel reads those lines back by position into an existing
 * document, and CheckModelBytes judges whether bytes look like a model file at all. The tests pin
 * the exact byte layout, check that parsing a fixture and writing it again reproduces it exactly,
 * and show which damaged or unusual inputs are refused or tolerated. WriteModel and ReadModel add
 * the disk step on top of the same byte functions.
 */
#include "document/model_file.h"

#include <gtest/gtest.h>

#include "common/text_encoding.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// Clears the notes and the two texts a default document carries, so the output holds only the
// fixed lines that the first test counts.
ModelDocument EmptyModel() {
  ModelDocument document;
  document.notes.clear();
  document.roomVolume = "";
  document.baseVentilation = "";
  return document;
}

TEST(ModelFile, EmptyModelTakesFortyLines) {
  std::string bytes = ModelFileBytes(EmptyModel());
  Lines lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[0], "SVOC / VEXA-2");
  EXPECT_EQ((Lines{lines[1], lines[2], lines[5]}),
            (Lines{"***** SVOC @@Page 0 ***** Building", "0", "0"}));
  EXPECT_EQ((Lines{lines[27], lines[28], lines[29]}),
            (Lines{"***** SVOC @@Page 8 ***** Airborne PM (2): Langmuir)", "0", "14"}));
  EXPECT_EQ((Lines(lines.end() - 7, lines.end())),
            (Lines{"***** SVOC @@Page 10 ***** Simulation conditions", "0.0", "100", "0", "3", "0",
                   "end of file"}));
  // Every line, the last included, ends with CR LF.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 40);
  // Equal counts of CR and LF mean no bare LF and no doubled CR anywhere in the output.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 40);
  EXPECT_TRUE(bytes.ends_with("end of file\r\n"));
  EXPECT_TRUE(CheckModelBytes(bytes).ok());
}

TEST(ModelFile, FullModelIsReadByPositionAndWrittenBackByteForByte) {
  std::string bytes = ReadFixture("full.svoc");
  ModelDocument document;
  ASSERT_TRUE(ParseModel(bytes, document).ok());

  EXPECT_EQ(document.notes, (Lines{"Bedroom with vinyl flooring, caf\xC3\xA9 paint on the walls",
                                   "second line of notes"}));
  EXPECT_EQ(document.roomVolume, "30");
  EXPECT_EQ(document.ventilationMode, kVariableVentilation);
  EXPECT_EQ(document.Grid_NN.cell(1, 2), "48");
  EXPECT_EQ(document.Grid_NN.cell(2, 3), "2.0");
  EXPECT_EQ(document.Grid_NN.cell(0, 0), "Start time (h)");

  const ComponentTable& kd = document.table(TableId::KD);
  EXPECT_EQ(kd.c_avail, 4);
  EXPECT_EQ(kd.grid.cell(2, 0), "D1/top/E");  // row 0 is stored for diffusional tables
  EXPECT_EQ(kd.grid.cell(3, 7), "Neither side");
  EXPECT_EQ(kd.grid.cell(3, 18), "1.0E+09");
  const ComponentTable& sources = document.table(TableId::Src0);
  EXPECT_EQ(sources.c_avail, 3);
  EXPECT_EQ(sources.grid.cell(2, 0), "2");  // other tables keep their column numbers
  EXPECT_EQ(sources.grid.cell(2, 1), "Spray");
  EXPECT_EQ(document.table(TableId::SK2).grid.cell(1, 7), "");
  EXPECT_EQ(document.table(TableId::APM3).grid.cell(1, 13), "n.a.");

  EXPECT_EQ(document.duration, "30");
  EXPECT_EQ(document.timeUnit, 1);
  EXPECT_EQ(document.outputPoints, 4);
  ASSERT_EQ(document.outputTypes.size(), 3u);
  EXPECT_EQ(document.outputTypes[0], "0) Concentration in room air (gas phase), ug/m\xC2\xB3");

  // Any field the parser skipped or reformatted would make the rewritten bytes differ from the
  // fixture, so this one comparison covers the whole layout.
  EXPECT_EQ(ModelFileBytes(document), bytes);
}

TEST(ModelFile, LineFeedOnlyFilesReadLikeCrLfFiles) {
  std::string crlf = ReadFixture("full.svoc");
  std::string lf;
  // Drops every CR; the writer still emits CR LF, so parsing the LF-only text and writing it back
  // must give the original fixture.
  for (char c : crlf)
    if (c != '\r') lf += c;
  ModelDocument document;
  ASSERT_TRUE(ParseModel(lf, document).ok());
  EXPECT_EQ(ModelFileBytes(document), crlf);
}

TEST(ModelFile, FormatCheckMessages) {
  std::string valid = ModelFileBytes(EmptyModel());
  // A byte order mark in front of the first line is enough to refuse the file.
  EXPECT_EQ(CheckModelBytes("\xEF\xBB\xBF" + valid).text(), kUnrecognizableFormat);
  EXPECT_EQ(CheckModelBytes("svoc" + valid.substr(4)).text(), kUnrecognizableFormat);
  // Only the leading "SVOC" of the first line is compared, and case matters, as the lowercase case
  // above shows.
  EXPECT_TRUE(CheckModelBytes("SVOC anything else" + valid.substr(13)).ok());
  // Text too short to hold the signature is reported as an I/O failure rather than as a format
  // message.
  EXPECT_TRUE(CheckModelBytes("SVO").isIoFailure());

  // The page-10 marker as the last line: nothing else is missing.
  std::string cut = valid.substr(0, valid.find(PageMarker(10))) + PageMarker(10) + "\r\n";
  EXPECT_EQ(CheckModelBytes(cut).text(), kIncompleteFile);
  // A single line after the page-10 marker is enough for the check to pass.
  EXPECT_TRUE(CheckModelBytes(cut + "0.0").ok());

  // Pages 3 and 4 swapped: the search for page 3 runs past page 4's marker.
  Lines lines = SplitLines(valid);
  // Swapping the first two lines of each page's block puts page 4's marker ahead of page 3's.
  std::swap(lines[12], lines[15]);
  std::swap(lines[13], lines[16]);
  std::string swapped;
  for (const std::string& line : lines)
    swapped += line + "\r\n";
  EXPECT_EQ(CheckModelBytes(swapped).text(), kIncompleteFile);
}

TEST(ModelFile, ReaderToleratesExtraLinesBetweenPagesAndReadsNotesByCount) {
  ModelDocument original = EmptyModel();
  // Notes are read by their count, so a note whose text equals a page marker is still read as a
  // note.
  original.notes = {PageMarker(1), "after the marker"};
  original.table(TableId::dust1).c_avail = 2;
  original.table(TableId::dust1).grid.setCell(1, 1, "House dust");
  original.table(TableId::dust1).grid.setCell(1, 4, "");  // empty cell in the middle
  original.table(TableId::dust1).grid.setCell(1, 8, "1000");
  std::string bytes = ModelFileBytes(original);
  std::string marker = PageMarker(6) + "\r\n";
  // The stray and empty lines go just before the page-6 marker; the parser skips forward to the
  // marker, so they vanish when the document is written again.
  bytes.insert(bytes.find(marker), "stray line\r\n\r\nanother\r\n");

  ModelDocument document;
  ASSERT_TRUE(ParseModel(bytes, document).ok());
  EXPECT_EQ(document.notes, original.notes);
  EXPECT_EQ(document.table(TableId::dust1).grid.cell(1, 4), "");
  EXPECT_EQ(document.table(TableId::dust1).grid.cell(1, 8), "1000");
  EXPECT_EQ(ModelFileBytes(document), ModelFileBytes(original));
}

TEST(ModelFile, ConstantVentilationLeavesTheVentilationTableAlone) {
  ModelDocument document;
  // ParseModel does not reset the target, so a value set here survives a file that stores no
  // ventilation table.
  document.Grid_NN.setCell(0, 1, "kept");
  ModelDocument stored = EmptyModel();
  stored.Grid_NN.setCell(0, 1, "not stored");
  std::string bytes = ModelFileBytes(stored);
  EXPECT_EQ(bytes.find("not stored"), std::string::npos);
  ASSERT_TRUE(ParseModel(bytes, document).ok());
  EXPECT_EQ(document.Grid_NN.cell(0, 1), "kept");
}

TEST(ModelFile, NonLatin1CharactersAndLineBreaksCannotCorruptTheFile) {
  ModelDocument document = EmptyModel();
  // One note holds a line feed, the other a character outside Latin-1; either could break the
  // line-based layout.
  document.notes = {"line one\nline two", "\xE2\x80\x94 dash"};
  std::string bytes = ModelFileBytes(document);
  ModelDocument read;
  ASSERT_TRUE(ParseModel(bytes, read).ok());
  // The line feed becomes a space and the foreign character a single '?', keeping each note on one
  // line.
  EXPECT_EQ(read.notes, (Lines{"line one line two", "? dash"}));
}

class ModelFileOnDisk : public TemporaryFolderTest {};

TEST_F(ModelFileOnDisk, WriteThenReadAndFailedWriteKeepsTheOldFile) {
  ModelDocument document;
  ASSERT_TRUE(ParseModel(ReadFixture("full.svoc"), document).ok());
  std::filesystem::path path = folder_ / "Bedroom.svoc";
  ASSERT_TRUE(WriteModel(path, document).ok());
  ModelDocument read;
  ASSERT_TRUE(ReadModel(path, read).ok());
  EXPECT_EQ(ModelFileBytes(read), ReadFixture("full.svoc"));

  // A folder with contents at the target path makes the write fail.
  std::filesystem::create_directories(folder_ / "taken.svoc" / "x");
  Status status = WriteModel(folder_ / "taken.svoc", document);
  EXPECT_EQ(status.text(), "File I/O error.");
  // The failed write leaves what was already at the path in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.svoc" / "x"));
}

}  // namespace
}  // namespace corvane
