// A fit description or measurement file at fault is refused with the file
// and line of the fault, before anything runs.

#include <gtest/gtest.h>

#include <string>

#include "document/model_file.h"
#include "fit/fit_model.h"
#include "shell/row_labels.h"
#include "support/case_names.h"
#include "support/chamber_fit.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

struct BadInput {
  const char* what;
  std::string toml;  // replaces the slab fit's description when not empty
  std::string csv;   // replaces the measurements when not empty
  const char* said;  // part of the message
};

const std::string kGood = "time (h),Air (ug/m3)\n5,1\n10,2\n";

std::string OneParameter(const std::string& bounds) {
  return "model = \"chamber.svoc\"\n[[measurements]]\nfile = \"data.csv\"\n"
         "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Diffusion coefficient in material\"\n" +
         bounds;
}

void PrintTo(const BadInput& bad, std::ostream* os) {
  *os << bad.what;
}

class FitInputs : public TemporaryFolderTest, public testing::WithParamInterface<BadInput> {};

TEST_P(FitInputs, AreRefusedWithTheirFileAndLine) {
  const BadInput& bad = GetParam();
  ModelDocument labelled;
  ASSERT_TRUE(LoadRowLabels(labelled, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  Write("data.csv", bad.csv.empty() ? kGood : bad.csv);
  FitDescription description;
  Status status = ParseFitDescription(bad.toml.empty() ? test::SlabFitToml() : bad.toml,
                                      folder_ / "fit.toml", description);
  FitModel model;
  if (status.ok()) status = FitModel::Make(description, labelled, model);
  ASSERT_FALSE(status.ok()) << bad.what;
  EXPECT_NE(status.text().find(bad.said), std::string::npos) << bad.what << ": " << status.text();
}

// A spreadsheet's UTF-8 export begins with a byte-order mark.
TEST_F(TemporaryFolderTest, AMeasurementFileWithAByteOrderMarkIsRead) {
  Write("data.csv", "\xEF\xBB\xBF" + kGood);
  std::vector<MeasuredSeries> series;
  const Status read = ReadMeasurements({folder_ / "data.csv", 1, 3}, series);
  ASSERT_TRUE(read.ok()) << read.text();
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].header, "Air (ug/m3)");
  EXPECT_EQ(series[0].points.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FitInputs,
    testing::Values(
        BadInput{"a time outside the run", "", "time (h),Air (ug/m3)\n5,1\n300,2\n",
                 "data.csv: line 3: the time 300 h lies outside the run (0 .. 250 h)"},
        BadInput{"a column the model does not have", "", "time (h),Dust (ug/g)\n5,1\n",
                 "data.csv: line 1: the column \"Dust (ug/g)\" is not among"},
        BadInput{"a bound not above zero on a log scale",
                 OneParameter("start = 1e-6\nmin = 0\nmax = 1\nscale = \"log\"\n"), "",
                 "line 4: on a logarithmic scale \"min\" must be greater than zero"},
        BadInput{"inverted bounds", OneParameter("start = 1e-6\nmin = 1\nmax = 1e-9\n"), "",
                 "line 4: \"min\" must be smaller than \"max\""},
        BadInput{"a start outside its bounds", OneParameter("start = 5\nmin = 1e-9\nmax = 1\n"), "",
                 "line 4: \"start\" lies outside"},
        BadInput{"a parameter listed twice",
                 test::SlabFitToml() +
                     "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
                     "row = \"Diffusion coefficient in material (m²/h)\"\nstart = 1\nmin = 0\n"
                     "max = 2\n",
                 "", "line 29: the same input as line 13 (an input may be named only once)"},
        BadInput{"an empty measurement file", "", "\n", "data.csv: line 1:"},
        BadInput{"decimal commas in a comma-separated file", "",
                 "time (h),Air (ug/m3),Air (ug/m3) sd\n5,3394,2084,67,88\n",
                 "data.csv: line 2: the line has 5 cells, the header 3: decimal commas"},
        BadInput{"a cell missing", "", "time (h),Air (ug/m3),Air (ug/m3) sd\n5,1,0.1\n10,2\n",
                 "data.csv: line 3: the line has 2 cells, the header 3"},
        BadInput{"a value beyond any measurement", "", "time (h),Air (ug/m3)\n5,1\n10,1e50\n",
                 "data.csv: line 3: column \"Air (ug/m3)\" holds 1e50, beyond any measurement"},
        BadInput{
            "a long header quoted in part", "", "time (h)," + std::string(100000, 'x') + "\n5,1\n",
            "data.csv: line 1: column 2 is named \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... "
            "(100000 characters)\": no output column"},
        BadInput{"fewer points than parameters and one",
                 OneParameter("start = 1e-6\nmin = 1e-9\nmax = 1\n"), "time (h),Air (ug/m3)\n5,1\n",
                 "fit.toml: 1 parameter needs at least 2 measured points; the measurement files "
                 "give 1"},
        BadInput{"a header without values", "", "time (h),Air (ug/m3)\n",
                 "the column \"Air (ug/m3)\" has no values"},
        BadInput{"NaN in the data", "", "time (h),Air (ug/m3)\n5,1\n10,nan\n",
                 "data.csv: line 3: column \"Air (ug/m3)\" holds nan, not a finite number"},
        BadInput{"a standard deviation of zero", "", "time (h),Air (ug/m3),Air (ug/m3) sd\n5,1,0\n",
                 "line 2: the standard deviation of \"Air (ug/m3)\" must be greater than zero"},
        BadInput{
            "an unknown parameter row",
            OneParameter("start = 1\nmin = 0\nmax = 2\n")
                .replace(OneParameter("").find("Diffusion coefficient"), 21, "Diffusion speed"),
            "", "fit.toml: line 4:"},
        BadInput{"a prior's mean outside the bounds",
                 OneParameter("start = 1e-6\nmin = 1e-9\nmax = 1e-3\nscale = \"log\"\n"
                              "prior = \"normal\"\nmean = 1\nsd = 1e-6\n"),
                 "",
                 "line 12: the prior's \"mean\" lies outside the parameter's \"min\" .. \"max\""},
        BadInput{"an unknown prior",
                 OneParameter("start = 1e-6\nmin = 1e-9\nmax = 1e-3\nprior = \"gamma\"\n"), "",
                 "line 11: unknown prior \"gamma\""},
        BadInput{"a geometric standard deviation of 1",
                 OneParameter("start = 1e-6\nmin = 1e-9\nmax = 1e-3\nprior = \"log-normal\"\n"
                              "median = 1e-6\ngsd = 1\n"),
                 "", "line 11: the prior's \"gsd\""},
        BadInput{"a prior's key without its prior",
                 OneParameter("start = 1e-6\nmin = 1e-9\nmax = 1e-3\nmean = 1e-6\n"), "",
                 "line 11: \"mean\" belongs to no prior"},
        BadInput{"a burn-in of every step",
                 test::SlabFitToml() + "[posterior]\nsteps = 100\nburn_in = 100\n", "",
                 "line 29: \"burn_in\" leaves no steps"},
        BadInput{"an odd number of walkers", test::SlabFitToml() + "[posterior]\nwalkers = 15\n",
                 "", "line 30: \"walkers\" must be an even number"},
        BadInput{"too few walkers", test::SlabFitToml() + "[posterior]\nwalkers = 6\n", "",
                 "line 29: \"walkers\" must be at least twice the sampled parameters and the "
                 "noise scale: at least 8"},
        BadInput{"a misspelt posterior key", test::SlabFitToml() + "[posterior]\nwalker = 32\n", "",
                 "line 30: unknown key \"walker\""}),
    test::NamedByWhat());

}  // namespace
}  // namespace corvane
