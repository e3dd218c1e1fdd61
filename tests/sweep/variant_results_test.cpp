// A variant's results read back from its files, and the reason given when they
// are not complete.
#include "sweep/variant_results.h"

#include <gtest/gtest.h>

#include "document/model_file.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The table of a variant whose model asks for the air concentration at 10
// output points: the row at time 0 and one per point.
std::string AirTable(int rows, const std::string& lastAir = "0.5") {
  std::string text = "time (h),Air (ug/m3)\n";
  for (int row = 0; row < rows; ++row)
    text += std::to_string(row) + "," + (row + 1 == rows ? lastAir : "0.25") + "\n";
  return text;
}

class VariantResults : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    files_ = FilesOfVariant(folder_, 1, 1);
    ModelDocument document = ValidModel();
    document.outputPoints = 0;  // 10 points
    fs::create_directories(files_.model.parent_path());
    ASSERT_TRUE(WriteModel(files_.model, document).ok());
  }
  VariantFiles files_;
};

TEST_F(VariantResults, ACompleteVariantGivesItsSummarisedColumns) {
  ASSERT_TRUE(WriteFileAtomically(files_.concentrationCsv, AirTable(11)).ok());
  const VariantResult result = ReadVariantResult(files_, {"Air"});
  ASSERT_TRUE(result.complete) << result.reason;
  ASSERT_EQ(result.columns.size(), 1u);
  EXPECT_EQ(result.columns[0].header, "Air (ug/m3)");
  EXPECT_EQ(result.columns[0].values.back(), 0.5);
  EXPECT_EQ(result.times.back(), 10);
  EXPECT_TRUE(IsVariantComplete(files_));
}

// Each case leaves the variant's files as a failed, stopped, killed or
// corrupted run would and names the reason gather gives.
TEST_F(VariantResults, AnIncompleteVariantIsGivenTheReasonItsFilesShow) {
  struct Case {
    const char* what;
    std::optional<std::string> table;  // the concentration CSV file
    std::optional<std::string> log;
    std::optional<std::string> model;  // replaces the variant's model file
    std::string reason;
  };
  const std::string modelName = files_.model.string();
  const Case cases[] = {
      {"never run", std::nullopt, std::nullopt, std::nullopt, "not run"},
      {"failed with a message", std::nullopt, "File I/O error. (disk full)\n", std::nullopt,
       "File I/O error. (disk full)"},
      {"killed", std::nullopt, "", std::nullopt, "no results and no message"},
      {"stopped", AirTable(4), "Simulation stopped by user!\n", std::nullopt,
       "incomplete: 4 of 11 output rows (Simulation stopped by user!)"},
      {"cut short without a message", AirTable(4), "", std::nullopt,
       "incomplete: 4 of 11 output rows"},
      {"nan in a cell", AirTable(11, "nan"), "", std::nullopt,
       "its output holds nan or inf: \"Air (ug/m3)\" at t = 10 h"},
      {"inf in a cell", AirTable(11, "-inf"), "", std::nullopt,
       "its output holds nan or inf: \"Air (ug/m3)\" at t = 10 h"},
      {"garbage model, run said why", std::nullopt,
       modelName + ": The file is not a Corvane model\n", "garbage",
       modelName + ": The file is not a Corvane model"},
      {"garbage model, no log", std::nullopt, std::nullopt, "garbage",
       "its model file " + modelName + " cannot be read ("},
  };
  const std::string model = [&] {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(files_.model, bytes).ok());
    return bytes;
  }();
  for (const Case& c : cases) {
    for (const fs::path& file : {files_.concentrationCsv, files_.log})
      fs::remove(file);
    ASSERT_TRUE(WriteFileAtomically(files_.model, c.model.value_or(model)).ok());
    if (c.table) {
      ASSERT_TRUE(WriteFileAtomically(files_.concentrationCsv, *c.table).ok());
    }
    if (c.log) {
      ASSERT_TRUE(WriteFileAtomically(files_.log, *c.log).ok());
    }
    const VariantResult result = ReadVariantResult(files_, {"Air"});
    EXPECT_FALSE(result.complete) << c.what;
    EXPECT_TRUE(result.reason.starts_with(c.reason)) << c.what << ": " << result.reason;
    EXPECT_FALSE(IsVariantComplete(files_)) << c.what;
  }
}

}  // namespace
}  // namespace corvane
