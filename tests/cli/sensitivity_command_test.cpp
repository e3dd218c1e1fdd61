// corvane-cli sensitivity: the files it writes, and descriptions at fault
// that write nothing.

#include <gtest/gtest.h>

#include <sstream>

#include "document/model_file.h"
#include "support/chamber_fit.h"
#include "support/cli_runner.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Two inputs on the board's row of the Diffusional sources table. Each becomes a column of
// sensitivities.csv, in the order given, as the header check below requires.
std::string ChamberInputs() {
  return "model = \"chamber.svoc\"\n"
         "[[input]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Initial concentration\"\n"
         "[[input]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Diffusion coefficient in material\"\n";
}

// The chamber's air is proportional to the board's initial content, so its
// normalised coefficient in it is 1 at every time after the start.
TEST_F(CliTest, SensitivityWritesTheCoefficientsOfEveryOutput) {
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  const fs::path description = Write("chamber.sensitivity.toml", ChamberInputs());
  const fs::path out = folder_ / "out";
  const CliRun run = Cli({"sensitivity", description.string(), "--out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream csv(Bytes(out / "sensitivities.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line,
            "time (h),output,Board: Initial concentration,Board: Diffusion coefficient in material");
  int airRows = 0;
  while (std::getline(csv, line)) {
    if (line.find(",Air (ug/m3),") == std::string::npos) continue;
    ++airRows;
    // 13 is the length of ",Air (ug/m3),", so first is where the first coefficient cell begins,
    // the one for the initial concentration.
    const std::size_t first = line.find(",Air (ug/m3),") + 13;
    const std::string coefficient = line.substr(first, line.find(',', first) - first);
    // The first air row is the start, where the air is 0. A coefficient normalised by it has no
    // value, so its cell must be empty rather than 0 or infinite.
    if (airRows == 1) {
      EXPECT_EQ(coefficient, "") << "the air is 0 at the start";
      continue;
    }
    EXPECT_NEAR(std::stod(coefficient), 1, 1e-6) << line;
  }
  // One air row per output time, the start included.
  EXPECT_EQ(airRows, 51);
  // The absolute coefficients carry the output's own unit, here the board's flux in ug/m2/h. The
  // report and the printed summary give the input's value and its coefficient.
  EXPECT_NE(Bytes(out / "sensitivities-absolute.csv").find("Board (ug/m2/h)"), std::string::npos);
  EXPECT_NE(Bytes(out / "sensitivity-report.txt").find("Board: Initial concentration: 5e+07"),
            std::string::npos);
  EXPECT_NE(run.out.find("Board: Initial concentration: 1\n"), std::string::npos) << run.out;
}

TEST_F(CliTest, ASensitivityDescriptionAtFaultWritesNothing) {
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  struct Case {
    const char* text;
    int exitCode;
    const char* message;
  };
  // Description faults exit with 1: no input, a misspelled row that draws a suggestion, and an
  // explicit non-stiff solver. A model file that cannot be found exits with 2.
  const Case cases[] = {
      {"model = \"chamber.svoc\"\n", 1, "line 1: no [[input]]"},
      {"model = \"chamber.svoc\"\n[[input]]\ntable = \"Diffusional sources\"\n"
       "component = \"Board\"\nrow = \"Diffusion coeficient in material\"\n",
       1, "did you mean \"Diffusion coefficient in material"},
      {"model = \"chamber.svoc\"\nsolver = \"rkf45\"\n[[input]]\ntable = \"Building\"\n"
       "row = \"Room volume\"\n",
       1, "Sensitivities are solved by the stiff solver"},
      {"model = \"missing.svoc\"\n[[input]]\ntable = \"Building\"\nrow = \"Room volume\"\n", 2,
       "missing.svoc"},
  };
  for (const Case& c : cases) {
    const fs::path description = Write("case.toml", c.text);
    const fs::path out = folder_ / "out";
    const CliRun run = Cli({"sensitivity", description.string(), "--out", out.string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.text << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Each case reuses the same output path, so a table left by an earlier case would fail this
    // check for a later one.
    EXPECT_FALSE(fs::exists(out / "sensitivities.csv")) << c.text;
  }
}

}  // namespace
}  // namespace corvane
