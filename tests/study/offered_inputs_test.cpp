/*
 * Tests OfferedInputs, the list of inputs a document offers for a study. Each entry carries a name
 * of component and row that FindInput can resolve again, the current value, a unit, a column, and
 * an unavailable text that stays empty only when the input can be used. Offered looks up an entry
 * by component and row.
 */
#include "study/offered_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/table_descriptions.h"
#include "shell/row_labels.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

// Returns the first entry with this component and row, or nullptr when there is none. With
// namesakes, that is the earlier column.
const OfferedInput* Offered(const std::vector<OfferedInput>& offered, const std::string& component,
                            const std::string& row) {
  const auto found = std::find_if(offered.begin(), offered.end(), [&](const OfferedInput& input) {
    return input.name.component == component && input.name.row == row;
  });
  return found == offered.end() ? nullptr : &*found;
}

// The fields first, then each component's numeric rows by names that find
// them again: a layer's slices as one uniform initial concentration (or why
// not), a row's unit, an empirical source's parameter by what it means for
// its type, and a namesake that names cannot tell apart.
TEST(OfferedInputs, NameEveryNumericRowOrSayWhyNot) {
  ModelDocument document = ValidModel();
  ASSERT_TRUE(
      ReplaceRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  // Floor is added twice, and the test expects the second Floor in column 3. Wall differs from
  // Layer's texts only in its last text.
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  std::vector<std::string> graded = Layer("S", "Wall");
  // Changing the last text alone is enough for Wall to report its initial concentration "by slice"
  // and to be marked unavailable, while Floor shows the single value "100".
  graded.back() = "50";
  AddComponent(document, TableId::KD, graded);
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  AddComponent(document, TableId::Src0, {"", "Spray", "2", "30", "n.a.", "n.a."});
  const std::vector<OfferedInput> offered = OfferedInputs(document);

  // The fields come first, so index 0 is the room volume and index 2 is the air's initial
  // concentration.
  ASSERT_GE(offered.size(), 3u);
  EXPECT_EQ(offered[0].name.row, "Room volume");
  EXPECT_EQ(offered[2].name.row, "Initial concentration in air");

  const OfferedInput* floor = Offered(offered, "Floor", "Initial concentration");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->value, "100");
  EXPECT_EQ(floor->unavailable, "");
  const OfferedInput* wall = Offered(offered, "Wall", "Initial concentration");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->value, "by slice");
  EXPECT_NE(wall->unavailable, "");

  const OfferedInput* diffusion = Offered(offered, "Floor", "Diffusion coefficient in material");
  ASSERT_NE(diffusion, nullptr);
  EXPECT_EQ(diffusion->unit, "m\xC2\xB2/h");
  FoundInput found;
  // The offered name must resolve through the same lookup a study uses.
  EXPECT_TRUE(FindInput(document, diffusion->name, found).ok());

  // The reason given for this row quotes the "n.a." it holds.
  const OfferedInput* removal = Offered(offered, "Floor", "Removal time or encapsulation time");
  ASSERT_NE(removal, nullptr);
  EXPECT_NE(removal->unavailable.find("n.a."), std::string::npos) << removal->unavailable;

  // Both Floor columns offer an Area row. The later one, in column 3, is marked unavailable with a
  // reason that names "Floor", because the name would not tell the two apart.
  const auto namesakes = std::count_if(offered.begin(), offered.end(), [](const OfferedInput& i) {
    return i.name.component == "Floor" && i.name.row == "Area";
  });
  EXPECT_EQ(namesakes, 2);
  const auto later = std::find_if(offered.begin(), offered.end(), [](const OfferedInput& i) {
    return i.name.component == "Floor" && i.name.row == "Area" && i.column == 3;
  });
  ASSERT_NE(later, offered.end());
  EXPECT_NE(later->unavailable.find("bears the name \"Floor\""), std::string::npos);

  const OfferedInput* spray = Offered(offered, "Spray", "Parameter 1");
  ASSERT_NE(spray, nullptr);
  EXPECT_FALSE(spray->unit.empty()) << "the unit comes from what the parameter means";
  // This dereferences without a null check, so the test depends on Parameter 2 being offered for
  // Spray.
  EXPECT_EQ(Offered(offered, "Spray", "Parameter 2")->unavailable.empty(), false);
}

}  // namespace
}  // namespace corvane
