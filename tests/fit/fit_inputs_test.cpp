// A fit description or measurement file at fault is refused with the file
// and line of the fault, before anything runs.

#include <gtest/gtest.h>

#include <string>

#include "document/model_file.h"
#include "fit/fit_model.h"
#include "shell/row_labels.h"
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
            "", "fit.toml: line 4:"}));

}  // namespace
}  // namespace corvane
