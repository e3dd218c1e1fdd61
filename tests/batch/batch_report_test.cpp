/*
 * Checks the text helpers of the batch report: name padding, result suffixes, elapsed-time wording
 * and the full report of an interrupted batch.
 */
#include "batch/batch_report.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(BatchReport, NamesArePaddedToThirtyCharacters) {
  // Names shorter than thirty characters are filled with dots to thirty; names of thirty or more
  // get one space, so kSuccess then reads "  = Success".
  EXPECT_EQ(PadFileName("model.svoc"), "model.svoc" + std::string(20, '.'));
  std::string thirty(25, 'a');
  thirty += ".svoc";
  EXPECT_EQ(PadFileName(thirty), thirty + " ");
  EXPECT_EQ(PadFileName(thirty + "x"), thirty + "x ");
  // The accented name is ten bytes long but gets 21 dots, so padding counts characters, not bytes.
  EXPECT_EQ(PadFileName("caf\xC3\xA9.svoc"), "caf\xC3\xA9.svoc" + std::string(21, '.'));
  EXPECT_EQ(PadFileName(thirty) + kSuccess, thirty + "  = Success");
  EXPECT_EQ(FileOpenSuffix("/w/a.csv"), " = Fail (file \"/w/a.csv\" is open)");
}

TEST(BatchReport, ElapsedTimeInHoursMinutesOrSeconds) {
  EXPECT_EQ(ElapsedTimeText(30.0 / 3600), "30 seconds");
  EXPECT_EQ(ElapsedTimeText(5.0 / 60), "5 minutes");
  EXPECT_EQ(ElapsedTimeText(2), "2 hours");
  // Exactly one minute stays in seconds, while exactly one hour already shows as "1 hours";
  // fractions are kept and very large values take an exponent form.
  EXPECT_EQ(ElapsedTimeText(1.0 / 60), "60 seconds");  // exactly a minute
  EXPECT_EQ(ElapsedTimeText(1), "1 hours");
  EXPECT_EQ(ElapsedTimeText(2.5 / 3600), "2.5 seconds");
  EXPECT_EQ(ElapsedTimeText(1234.5), "1.23E00003 hours");
}

TEST(BatchReport, InterruptedReportLines) {
  BatchSummary summary;
  summary.interrupted = true;
  summary.folder = "/home/user/models/";
  summary.entries = {PadFileName("a.svoc") + kSuccess, PadFileName("b.svoc")};
  summary.start = "16/12/26 09:00:00";
  summary.finish = "16/12/26 09:00:30";
  summary.elapsedHours = 30.0 / 3600;
  // An entry with no result suffix is a file the interruption left unfinished; it still counts
  // toward the files selected.
  EXPECT_EQ(BatchReportLines(summary), (std::vector<std::string>{
                                           "PROGRAM Corvane:  RUN-BATCH REPORT",
                                           "",
                                           "(USER INTERUPTED)",
                                           "",
                                           "Folder = /home/user/models/",
                                           "Number of model files selected = 2",
                                           "",
                                           "     a.svoc........................ = Success",
                                           "     b.svoc........................",
                                           "",
                                           "Start date/time  = 16/12/26 09:00:00",
                                           "Finish date/time = 16/12/26 09:00:30",
                                           "Time elapsed     = 30 seconds",
                                       }));
}

}  // namespace
}  // namespace corvane
