/*
 * Tests FindNumberInputs, which turns user-written names of a table, a component and a row into
 * document cells or fields. Failures are reported with the name's line number, and close valid
 * names are offered where there are any. The tests also check WriteValue, which writes a number
 * into every cell an input covers. The fixture loads the row labels from sub0, sets the room
 * fields and adds two diffusional layers, Floor and Wall, and one Langmuir sink, Carpet. The cases
 * below expect Wall in KD column 2 and Carpet in SK2 column 1.
 */
#include "study/input_cells.h"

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
    AddComponent(document_, TableId::SK2, {"", "Carpet", "Langmuir", "10", "1", "2", "0"});
  }

  Status Find(const std::string& table, const std::string& component, const std::string& row,
              FoundInput& input) {
    std::vector<FoundInput> inputs;
    Status status = FindNumberInputs(document_, {{table, component, row, 7}}, inputs);
    if (status.ok()) input = inputs[0];
    return status;
  }

  ModelDocument document_;
};

// Names as users write them: a table by title, page or grid; a row with or
// without its unit, the unit as the window shows it or in ASCII, a unit in
// the middle of the label left out; letter case and spaces free.
TEST_F(InputCells, NamesMatchAsUsersWriteThem) {
  // row_ is the grid row the name should resolve to. It is named apart from row, the name as
  // written.
  struct Case {
    const char* table;
    const char* component;
    const char* row;
    TableId id;
    int column;
    int row_;
  };
  // The same diffusion row is reached by the table's title, its page name and its grid name; by a
  // row with no unit, with the unit as the window shows it, or in ASCII; and with a doubled space.
  // The sink row matches whether the "(m/h)" in the middle of its label is given or left out.
  const Case cases[] = {
      {"Diffusional sources", "Wall", "Diffusion coefficient in material", TableId::KD, 2,
       LayerRows::Diffusion},
      {"Sources(1): Diffusion", "wall", "diffusion coefficient in material (m²/h)", TableId::KD, 2,
       LayerRows::Diffusion},
      {"grid_kd", "Wall", "Diffusion  coefficient in material (m2/h)", TableId::KD, 2,
       LayerRows::Diffusion},
      {"Langmuir/Freundlich sinks", "Carpet", "Adsorption constant ka or fa", TableId::SK2, 1,
       SinkRows::Adsorption},
      {"langmuir/freundlich sinks", "Carpet", "Adsorption constant ka (m/h) or fa", TableId::SK2, 1,
       SinkRows::Adsorption},
      {"Langmuir/Freundlich sinks", "Carpet", "Initial surface concentration (ug/m2)", TableId::SK2,
       1, SinkRows::Initial},
  };
  for (const Case& c : cases) {
    FoundInput input;
    ASSERT_TRUE(Find(c.table, c.component, c.row, input).ok()) << c.table << " / " << c.row;
    ASSERT_EQ(input.cells.size(), 1u);
    EXPECT_EQ(input.cells[0].table, c.id) << c.row;
    EXPECT_EQ(input.cells[0].column, c.column) << c.row;
    EXPECT_EQ(input.cells[0].row, c.row_) << c.row;
  }
  // An empty component on the Building page resolves to a document field rather than a table cell.
  FoundInput input;
  ASSERT_TRUE(Find("building", "", "room volume (m3)", input).ok());
  EXPECT_EQ(input.cells[0].field, DocumentField::kRoomVolume);
  EXPECT_EQ(InputUnit(input), "m3");
}

// The shortest text of each number is written: 3.6e-11 as "3.6e-11", 0.25 as "0.25", and 4e7 as
// "4e+07".
TEST_F(InputCells, AValueIsWrittenAsTheShortestTextOfTheSameNumberIntoEveryCell) {
  FoundInput input;
  ASSERT_TRUE(
      Find("Diffusional sources", "Floor", "Diffusion coefficient in material", input).ok());
  WriteValue(document_, input, 3.6e-11);
  EXPECT_EQ(document_.table(TableId::KD).grid.cell(1, LayerRows::Diffusion), "3.6e-11");
  ASSERT_TRUE(Find("Building", "", "Base ventilation rate", input).ok());
  WriteValue(document_, input, 0.25);
  EXPECT_EQ(document_.baseVentilation, "0.25");

  // A layer's initial concentration without a slice: all ten, a uniform profile.
  ASSERT_TRUE(Find("Diffusional sources", "Wall", "Initial concentration", input).ok());
  ASSERT_EQ(input.cells.size(), 10u);
  EXPECT_EQ(InputUnit(input), "ug/m³");
  WriteValue(document_, input, 4e7);
  for (int slice = 0; slice < kLayerSlices; ++slice)
    EXPECT_EQ(document_.table(TableId::KD).grid.cell(2, LayerRows::FirstSlice + slice), "4e+07");
  // Sinks have no initial concentration row, so the same row name fails on Carpet.
  EXPECT_FALSE(Find("Langmuir/Freundlich sinks", "Carpet", "Initial concentration", input).ok());
}

// A name that matches nothing is answered with the closest valid names, or
// with the few there are.
TEST_F(InputCells, AnInputThatIsNotInTheModelIsNamedWithItsLineAndTheClosestNames) {
  struct Case {
    const char* table;
    const char* component;
    const char* row;
    const char* message;
  };
  // Leaving out "or fa" is not a match, and neither is a wrong unit such as "(m/h)"; both get the
  // nearest label as a suggestion. An unknown component is answered with every name in the table,
  // here only Floor and Wall. "Colour" is too far from any label to get a suggestion. "Name"
  // exists but is text.
  const Case cases[] = {
      {"Langmuir/Freundlich sinks", "Carpet", "Adsorption constant ka",
       "line 7: no row \"Adsorption constant ka\" in \"Langmuir/Freundlich sinks\"; did you mean "
       "\"Adsorption constant ka (m/h) or fa\"?"},
      {"Diffusional sources", "Floor", "Difusion coeficient in material",
       "line 7: no row \"Difusion coeficient in material\" in \"Diffusional sources\"; did you "
       "mean \"Diffusion coefficient in material (m²/h)\"?"},
      {"Diffusional sources", "Floor", "Diffusion coefficient in material (m/h)",
       "line 7: no row \"Diffusion coefficient in material (m/h)\" in \"Diffusional sources\"; "
       "did you mean \"Diffusion coefficient in material (m²/h)\"?"},
      {"Diffusional sources", "Ceiling", "Thickness",
       "line 7: no component \"Ceiling\" in \"Diffusional sources\"; choose \"Floor\" or "
       "\"Wall\""},
      {"Diffusional sources", "Floor", "Colour",
       "line 7: no row \"Colour\" in \"Diffusional sources\""},
      {"Diffusional sources", "Floor", "Name", "line 7: the row \"Name\" does not hold a number"},
      {"Difusional sources", "Floor", "Area",
       "line 7: no table \"Difusional sources\"; did you mean \"Diffusional sources\"?"},
      {"Building", "", "Room volum",
       "line 7: no field \"Room volum\" on the page \"Building\"; did you mean \"Room volume "
       "(m³)\"?"},
  };
  for (const Case& c : cases) {
    FoundInput input;
    // The whole status text is compared, so any change to the wording breaks these cases.
    EXPECT_EQ(Find(c.table, c.component, c.row, input).text(), c.message);
  }
}

// Only one of two values could reach the model, while samples.csv would list
// both: an input named twice, however it is spelled, is refused.
TEST_F(InputCells, AnInputNamedTwiceIsRefusedWithBothLines) {
  struct Case {
    InputName second;
    bool refused;
  };
  const InputName first{"Diffusional sources", "Floor", "Initial concentration, slice 3", 5};
  // The grid name, capital letters and an ASCII unit still name the same cell. The whole-layer
  // concentration includes slice 3, so it overlaps. Another component, another row or a field does
  // not, and gives "OK".
  const Case cases[] = {
      {{"Diffusional sources", "Floor", "Initial concentration, slice 3", 12}, true},
      {{"grid_kd", "FLOOR", "INITIAL CONCENTRATION, SLICE 3 (ug/m3)", 12}, true},
      {{"Diffusional sources", "Floor", "Initial concentration", 12}, true},  // all slices
      {{"Diffusional sources", "Wall", "Initial concentration", 12}, false},
      {{"Diffusional sources", "Floor", "Thickness", 12}, false},
      {{"Building", "", "Base ventilation rate", 12}, false},
  };
  for (const Case& c : cases) {
    std::vector<FoundInput> inputs;
    const Status status = FindNumberInputs(document_, {first, c.second}, inputs);
    EXPECT_EQ(status.text(), c.refused ? "line 12: the same input as line 5 (an input may be "
                                         "named only once)"
                                       : "OK")
        << c.second.table << " / " << c.second.component << " / " << c.second.row;
  }
}

}  // namespace
}  // namespace corvane
