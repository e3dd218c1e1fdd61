// What the window plots of a fit: two series measured at different times on
// one time line, each fitted line joined between its own points only; and the
// units the parameters' row labels give.

#include "fit/fit_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/model_file.h"
#include "shell/row_labels.h"
#include "support/chamber_fit.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

class FitCurvesTest : public TemporaryFolderTest {};

TEST_F(FitCurvesTest, SeriesAtDifferentTimesShareOneTimeLine) {
  ModelDocument labelled;
  ASSERT_TRUE(LoadRowLabels(labelled, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  Write("data.csv", "time (h),Air (ug/m3)\n5,100\n10,200\n20,400\n");
  Write("late.csv", "time (h),Air (ug/m3)\n10,210\n15,310\n");
  const std::string toml =
      test::SlabFitToml() + "[[measurements]]\nfile = \"late.csv\"\nweight = 2\n";
  FitDescription description;
  ASSERT_TRUE(ParseFitDescription(toml, folder_ / "fit.toml", description).ok());
  FitModel model;
  ASSERT_TRUE(FitModel::Make(description, labelled, model).ok());

  const FitCurves curves = MakeFitCurves(model, {1, 2, 4, 10, 20});
  const double none = std::nan("");
  const std::vector<double> times = {5, 10, 15, 20};
  const std::vector<std::vector<double>> measured = {{100, 200, none, 400},
                                                     {none, 210, 310, none}};
  const std::vector<std::vector<double>> fitted = {{1, 2, 3, 4}, {none, 10, 20, none}};
  EXPECT_EQ(curves.times, times);
  ASSERT_EQ(curves.measured.size(), 2u);
  ASSERT_EQ(curves.fitted.size(), 2u);
  for (int s = 0; s < 2; ++s)
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(std::isnan(curves.measured[s][row]), std::isnan(measured[s][row])) << s << row;
      EXPECT_EQ(std::isnan(curves.fitted[s][row]), std::isnan(fitted[s][row])) << s << row;
      if (!std::isnan(measured[s][row])) {
        EXPECT_EQ(curves.measured[s][row], measured[s][row]);
      }
      if (!std::isnan(fitted[s][row])) {
        EXPECT_DOUBLE_EQ(curves.fitted[s][row], fitted[s][row]);
      }
    }

  EXPECT_EQ(model.parameterUnit(0), "ug/m³");  // the layer's slices' unit
  EXPECT_EQ(model.parameterUnit(1), "m²/h");
  EXPECT_EQ(model.parameterUnit(2), "-");
}

}  // namespace
}  // namespace corvane
