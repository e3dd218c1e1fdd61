#include "sweep/input_cells.h"

#include <gtest/gtest.h>

#include "document/table_descriptions.h"
#include "shell/row_labels.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

class InputCells : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        LoadRowLabels(document_, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
    document_.roomVolume = "30";
    document_.baseVentilation = "0.5";
    AddComponent(document_, TableId::KD, Layer("S", "Floor"));
    AddComponent(document_, TableId::KD, Layer("S", "Wall"));
  }

  Status Find(const std::string& table, const std::string& component, const std::string& row,
              InputCell& cell) {
    std::vector<InputCell> cells;
    Status status = FindInputCells(document_, {{table, component, row, {}, 7}}, cells);
    if (status.ok()) cell = cells[0];
    return status;
  }

  ModelDocument document_;
};

TEST_F(InputCells, ATableIsNamedByTitlePageOrGridAndARowByItsLabelWithOrWithoutUnit) {
  for (const char* table : {"Diffusional sources", "Sources(1): Diffusion", "grid_kd"})
    for (const char* row :
         {"Diffusion coefficient in material", "diffusion coefficient in material (m²/h)"}) {
      InputCell cell;
      ASSERT_TRUE(Find(table, "Wall", row, cell).ok()) << table << " / " << row;
      EXPECT_EQ(cell.table, TableId::KD);
      // Floor took column 1, as the next test's cell(1, ...) shows, so Wall, added second, is
      // column 2.
      EXPECT_EQ(cell.column, 2);
      EXPECT_EQ(cell.row, LayerRows::Diffusion);
    }
}

TEST_F(InputCells, AValueIsWrittenAsTheShortestTextOfTheSameNumber) {
  InputCell cell;
  ASSERT_TRUE(Find("Diffusional sources", "Floor", "Diffusion coefficient in material", cell).ok());
  // The cell is expected to hold the shortest text that reads back as the same number, "3.6e-11",
  // not a longer spelling.
  WriteValue(document_, cell, 3.6e-11);
  EXPECT_EQ(document_.table(TableId::KD).grid.cell(1, LayerRows::Diffusion), "3.6e-11");
  // A Building field has no component, so the name is empty, and the value lands in the document's
  // own field instead of a grid.
  ASSERT_TRUE(Find("Building", "", "Base ventilation rate", cell).ok());
  WriteValue(document_, cell, 0.25);
  EXPECT_EQ(document_.baseVentilation, "0.25");
}

TEST_F(InputCells, AnInputThatIsNotInTheModelIsNamedWithItsLine) {
  struct Case {
    const char* table;
    const char* component;
    const char* row;
    const char* message;
  };
  // Each case fails at a different level: component, row, a row holding text, table, and page
  // field; the last message lists the fields that do exist.
  const Case cases[] = {
      {"Diffusional sources", "Ceiling", "Thickness",
       "line 7: no component named \"Ceiling\" in the table \"Diffusional sources\""},
      {"Diffusional sources", "Floor", "Colour",
       "line 7: no row \"Colour\" in the table \"Diffusional sources\""},
      {"Diffusional sources", "Floor", "Name", "line 7: the row \"Name\" does not hold a number"},
      {"Sofas", "Floor", "Area", "line 7: no table named \"Sofas\""},
      {"Building", "", "Ceiling height",
       "line 7: no field \"Ceiling height\" on the page \"Building\" (Building: Room volume, "
       "Base ventilation rate; Conditions: Initial concentration in air)"},
  };
  for (const Case& c : cases) {
    InputCell cell;
    EXPECT_EQ(Find(c.table, c.component, c.row, cell).text(), c.message);
  }
}

// Only one of two values could reach the model, while samples.csv would list
// both: an input named twice, however it is spelled, is refused.
TEST_F(InputCells, AnInputNamedTwiceIsRefusedWithBothLines) {
  struct Case {
    VariedInput second;
    bool refused;
  };
  const VariedInput first{
      "Diffusional sources", "Floor", "Diffusion coefficient in material", {}, 5};
  // Two spellings of the same cell, by grid name and in capitals with a unit, are refused; another
  // component, row or page passes.
  const Case cases[] = {
      {{"Diffusional sources", "Floor", "Diffusion coefficient in material", {}, 12}, true},
      {{"grid_kd", "Floor", "DIFFUSION COEFFICIENT IN MATERIAL (m²/h)", {}, 12}, true},
      {{"Diffusional sources", "Wall", "Diffusion coefficient in material", {}, 12}, false},
      {{"Diffusional sources", "Floor", "Thickness", {}, 12}, false},
      {{"Building", "", "Base ventilation rate", {}, 12}, false},
  };
  for (const Case& c : cases) {
    std::vector<InputCell> cells;
    const Status status = FindInputCells(document_, {first, c.second}, cells);
    EXPECT_EQ(status.text(), c.refused ? "line 12: the same input as line 5 (an input may vary "
                                         "only once)"
                                       : "OK")
        << c.second.table << " / " << c.second.component << " / " << c.second.row;
  }
  std::vector<InputCell> cells;
  const VariedInput ventilation{"building", "", "base ventilation rate", {}, 3};
  const VariedInput again{"Building", "", "Base ventilation rate", {}, 9};
  EXPECT_EQ(FindInputCells(document_, {ventilation, again}, cells).text(),
            "line 9: the same input as line 3 (an input may vary only once)");
}

}  // namespace
}  // namespace corvane
