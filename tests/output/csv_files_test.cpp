// CSV files: names, header lines, written extent, quoting, and the test for a
// file held open by another program.

#include "output/csv_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/temporary_folder.h"

namespace corvane {
namespace {

TEST(CsvNames, ExtensionIsRemovedByLengthWhateverItsCase) {
  EXPECT_EQ(CsvBaseName("room.SVOC"), "room");
  EXPECT_EQ(CsvName("/work", "room", CsvKind::kConcentration), "/work/room.csv");
  EXPECT_EQ(CsvName("/work", "room", CsvKind::kFlux), "/work/room(Rate).csv");
  EXPECT_EQ(CsvBaseName("caf\xC3\xA9.svoc"), "caf\xC3\xA9");
  EXPECT_EQ(CsvBaseName("\xC3\xA9t\xC3\xA9.svoc"), "\xC3\xA9t\xC3\xA9");
}

TEST(CsvNames, ANameWithoutTheModelEndingIsTheBaseAsAWhole) {
  const std::pair<const char*, const char*> cases[] = {
      {"model.txt", "model.txt"}, {"m", "m"},           {".svoc", ".svoc"},
      {"a.SvOc", "a"},            {"a.svoc.bak", "a.svoc.bak"}, {"asvoc", "asvoc"},
  };
  for (const auto& [name, base] : cases)
    EXPECT_EQ(CsvBaseName(name), base) << name;
}

std::string Body(const std::string& text) {
  return text.substr(text.find("\r\n\r\n") + 4);
}

TEST(CsvText, HeaderLinesThenTheFilledRowsAndColumns) {
  StringGrid table(4, 6);
  const char* cells[4][3] = {{"time", "(h)", "0.000"},
                             {"Air", "(ug/m3)", "1.0000E+00"},
                             {"Floor", "(ug/m3)", "2.000E+00"},
                             {"Wall", "(ug/m3)", "3.000E+00"}};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      table.setCell(c, r, cells[c][r]);
  table.setCell(0, 4, "Name");  // after the first empty cell of column 0

  const std::string text = CsvText(table, "/data/out/room.csv", "12/16/26 08:00:00");
  EXPECT_EQ(text.substr(0, text.find("\r\n\r\n") + 4),
            "File name =,room.csv\r\nFolder =,/data/out/\r\nDate/time =,12/16/26 08:00:00\r\n\r\n");
  EXPECT_EQ(Body(text),
            "time,Air,Floor,Wall\r\n(h),(ug/m3),(ug/m3),(ug/m3)\r\n"
            "0.000,1.0000E+00,2.000E+00,3.000E+00\r\n");

  table.setCell(2, 0, "");  // an empty header ends the columns
  EXPECT_EQ(Body(CsvText(table, "room.csv", "")).substr(0, 10), "time,Air\r\n");
  table.setCell(0, 1, "");  // an empty time cell ends the rows
  EXPECT_EQ(Body(CsvText(table, "room.csv", "")), "time,Air\r\n");
}

TEST(CsvText, CellsWithCommasOrQuotesAreQuotedAndLatin1) {
  StringGrid table(3, 1);
  table.setCell(0, 0, "time");
  table.setCell(1, 0, "Floor, vinyl");
  table.setCell(2, 0, "Board \"A\"");
  table.setCell(3, 0, "caf\xC3\xA9");
  EXPECT_EQ(Body(CsvText(table, "r.csv", "")),
            "time,\"Floor, vinyl\",\"Board \"\"A\"\"\",caf\xE9\r\n");
}

class CsvFiles : public TemporaryFolderTest {};

TEST_F(CsvFiles, WrittenTableReadsBackAndAMissingFolderFails) {
  StringGrid table(1, 2);
  table.setCell(0, 0, "time");
  table.setCell(0, 1, "(h)");
  const auto path = folder_ / "room.csv";
  ASSERT_TRUE(WriteTableAsCsv(table, path).ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes).ok());
  EXPECT_EQ(Body(bytes), "time\r\n(h)\r\n");
  EXPECT_NE(bytes.find("Folder =," + folder_.string() + "/\r\n"), std::string::npos);

  EXPECT_FALSE(WriteTableAsCsv(table, folder_ / "missing" / "room.csv").ok());
}

TEST_F(CsvFiles, FileIsOpenWhenLockedUnreadableOrMarkedBySpreadsheet) {
  const auto path = Write("room.csv", "x");
  EXPECT_FALSE(FileIsOpen(folder_ / "none.csv"));
  EXPECT_FALSE(FileIsOpen(path));

  // A lock held through another open file description.
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(FileIsOpen(path));
  ::close(fd);
  EXPECT_FALSE(FileIsOpen(path));

  const auto lock = Write(".~lock.room.csv#", "user");
  EXPECT_TRUE(FileIsOpen(path));
  std::filesystem::remove(lock);

  if (::geteuid() != 0) {  // permissions do not bind the superuser
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_TRUE(FileIsOpen(path));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
}

TEST_F(CsvFiles, AFileLockedSinceTheRunBeganIsNotWrittenOver) {
  const auto path = Write("room.csv", "earlier results");
  StringGrid table(1, 1);
  table.setCell(0, 0, "time");
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // a spreadsheet opened it during the run
  Status status = WriteTableAsCsv(table, path);
  ::close(fd);
  EXPECT_TRUE(status.isIoFailure());
  EXPECT_NE(status.detail().find("open in another program"), std::string::npos);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes).ok());
  EXPECT_EQ(bytes, "earlier results");
}

TEST_F(CsvFiles, OutputFileInUseNamesTheFirstOpenFileOfTheChosenTables) {
  const auto model = folder_ / "room.svoc";
  OutputOptionSet both;
  both.set(0).set(kMassFluxOption);
  EXPECT_EQ(OutputFileInUse(model, folder_, both), "OK");
  Write(".~lock.room(Rate).csv#", "");
  Write("room(Rate).csv", "");
  EXPECT_EQ(OutputFileInUse(model, folder_, both), "room(Rate).csv");
  Write(".~lock.room.csv#", "");
  Write("room.csv", "");
  EXPECT_EQ(OutputFileInUse(model, folder_, both), (folder_ / "room.csv").string());
  EXPECT_EQ(OutputFileInUse(model, folder_, OutputOptionSet().set(kMassFluxOption)),
            "room(Rate).csv");
}

}  // namespace
}  // namespace corvane
