// The CSV files of corvane-cli run and batch stay byte for byte what they
// were before the run pipeline was shared between the command line, the batch
// and the window: every demonstration model and the fixture with every
// component kind, against the data lines kept in fixtures/csv.
#include <gtest/gtest.h>

#include "support/cli_runner.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const char* const kModels[] = {
    "Fragrance with Langmuir and Freundlich sinks", "Particle board sealed after a month",
    "Settled dust and airborne particles",          "Vinyl flooring and sorbing walls",
    "full",
};

fs::path ModelSource(const std::string& name) {
  return name == "full" ? fs::path(CORVANE_FIXTURES) / "full.svoc"
                        : fs::path(CORVANE_DATA) / "work" / "Demos" / (name + ".svoc");
}

// The file without its three header lines (file name, folder, date and time).
std::string DataLines(const std::string& bytes) {
  std::size_t start = 0;
  for (int line = 0; line < 3 && start != std::string::npos; ++line)
    start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start);
}

class CsvRegression : public CliTest {
 protected:
  // Compares each CSV file that the kept data names with the one in `folder`.
  void ExpectKeptFiles(const fs::path& folder, const char* how) {
    for (const std::string name : kModels)
      for (const std::string suffix : {".csv", "(Rate).csv"}) {
        const fs::path kept = fs::path(CORVANE_FIXTURES) / "csv" / (name + suffix);
        if (!fs::exists(kept)) continue;
        EXPECT_EQ(DataLines(Bytes(folder / (name + suffix))), Bytes(kept)) << how << ": " << name
                                                                             << suffix;
      }
  }
};

TEST_F(CsvRegression, RunAndBatchWriteTheSameFilesAsBefore) {
  std::vector<std::string> batch = {"batch"};
  for (const std::string name : kModels) {
    const fs::path model = folder_ / (name + ".svoc");
    fs::copy_file(ModelSource(name), model);
    batch.push_back(model.string());
    const CliRun run = Cli({"run", model.string()});
    ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
  }
  ExpectKeptFiles(folder_, "run");

  for (const fs::path& file : fs::directory_iterator(folder_))
    if (file.extension() == ".csv") fs::remove(file);
  batch.insert(batch.end(), {"--jobs", "2"});
  const CliRun run = Cli(batch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectKeptFiles(folder_, "batch");
}

}  // namespace
}  // namespace corvane
