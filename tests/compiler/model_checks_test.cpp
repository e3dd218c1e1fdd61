/*
 * Table-driven tests of CheckModel: every case starts from a fresh ValidModel, applies one change
 * and compares the returned status text and FaultLocation against the expected ones. In the first
 * test, each case breaks exactly one rule, and some cases break two at once to show which check
 * runs first. The second test adds a good floor layer and then one component column built from a
 * list of row values. It expects the message to be prefixed with the table's title, the
 * component's name, its column and the faulty row. The expected location is the table's page,
 * sub-page and grid name plus that column and row.
 */
#include "compiler/model_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/model_builder.h"

namespace corvane {
namespace {

// One model-level case: a label for failure output, the change applied to the valid model, and the
// expected status text and location.
struct CheckCase {
  const char* what;
  std::function<void(ModelDocument&)> change;
  const char* message;  // "OK" when the model passes
  // Page, sub-page, control name, column and row of the fault; kNowhere for a passing model.
  FaultLocation location;
};

// Adds `count` single-layer columns under one header; the names differ by index, so the
// duplicate-name check never fires on them.
void AddColumns(ModelDocument& document, TableId id, int count, const std::string& header) {
  for (int i = 0; i < count; ++i)
    AddComponent(document, id, Layer(header, "Layer " + std::to_string(i)));
}

// Adds the two halves of double-layer pair number `pair`, headed "D<pair>/top" and "D<pair>/btm",
// each with its own surface area, so area matching can be tested.
void AddPair(ModelDocument& document, TableId id, int pair, const std::string& topArea,
             const std::string& bottomArea) {
  // For pair 1 the headers are "D1/top" and "D1/btm", and the names are "D1 top" and "D1 bottom".
  std::string mark = "D" + std::to_string(pair);
  AddComponent(document, id, Layer(mark + "/top", mark + " top", topArea));
  AddComponent(document, id, Layer(mark + "/btm", mark + " bottom", bottomArea));
}

// Switches to variable ventilation and writes each row as start time, end time and rate into
// Grid_NN from row 1 down, leaving row 0 untouched; the messages below locate start, end and rate
// at columns 0, 1 and 2.
void Variable(ModelDocument& document, std::vector<std::array<const char*, 3>> rows) {
  document.ventilationMode = kVariableVentilation;
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (int column = 0; column < 3; ++column)
      document.Grid_NN.setCell(column, static_cast<int>(row) + 1, rows[row][column]);
}

// A default location, expected whenever the model passes.
const FaultLocation kNowhere{};

// The cases follow the order in which CheckModel applies its checks, so each message is the first
// fault it meets.
TEST(ModelChecks, MessagesAndLocationsInCheckOrder) {
  const CheckCase cases[] = {
      {"a valid model", [](ModelDocument&) {}, "OK", kNowhere},
      {"ten single-layer sources", [](ModelDocument& d) { AddColumns(d, TableId::KD, 10, "S"); },
       "OK", kNowhere},
      {"eleven single-layer sources",
       [](ModelDocument& d) { AddColumns(d, TableId::KD, 11, "S"); },
       "The number of single-layer diffusional sources cannot exceed 10.",
       {1, 0, "", -1, -1}},
      {"four double-layer sinks",
       [](ModelDocument& d) {
         // Four pairs are one more than the cap of three double-layer sinks; the fault is located
         // on a page and sub-page only, with no grid, column or row.
         for (int pair = 1; pair <= 4; ++pair)
           AddPair(d, TableId::SK1, pair, "5", "5");
       },
       "The number of double-layer diffusional sinks cannot exceed 3.",
       {2, 0, "", -1, -1}},
      {"eleven type I dust classes",
       [](ModelDocument& d) {
         // Empty headers and distinct names, so only the count of eleven, one over the limit of
         // ten, is at fault.
         for (int i = 0; i < 11; ++i)
           AddComponent(d, TableId::dust1, {"", "Dust " + std::to_string(i)});
       },
       "The number of type I dust cannot exceed 10.",
       {3, 0, "", -1, -1}},
      {"duplicate names come before a missing room volume",
       [](ModelDocument& d) {
         // The room volume is emptied too, yet the duplicate-name fault is reported, so duplicate
         // names are checked before the room volume; the location is the first column holding
         // "Fine", row 1.
         d.roomVolume = "";
         AddComponent(d, TableId::dust2, {"", "Fine"});
         AddComponent(d, TableId::dust2, {"", "Fine"});
       },
       "Duplicate names found: \"Fine\"",
       {3, 1, "Grid_dust2", 1, 1}},
      {"room volume 0",
       [](ModelDocument& d) { d.roomVolume = "0"; },
       "Room volume: Input value must be greater than zero",
       {0, -1, "Edit_V0", -1, -1}},
      {"room volume empty",
       [](ModelDocument& d) { d.roomVolume = " "; },
       "Room volume: Missing input value",
       {0, -1, "Edit_V0", -1, -1}},
      {"no ventilation", [](ModelDocument& d) { d.baseVentilation = "0"; }, "OK", kNowhere},
      {"negative ventilation",
       [](ModelDocument& d) { d.baseVentilation = "-1"; },
       "Base ventilation rate: Invalid input value (-1)",
       {0, -1, "Edit_N0", -1, -1}},
      {"variable ventilation without periods",
       [](ModelDocument& d) { Variable(d, {}); },
       "You have selected variable ventilation rate but did not enter values",
       {0, -1, "Grid_NN", 0, 1}},
      {"a period that ends where it starts",
       [](ModelDocument& d) {
         // The second period starts and ends at 5; the fault is placed on its end-time cell,
         // column 1 of row 2.
         Variable(d, {{"0", "5", "1"}, {"5", "5", "2"}});
       },
       "Error in \"Ventilation rate changes\" table:\r'End time' must be greater than "
       "'start time'",
       {0, -1, "Grid_NN", 1, 2}},
      {"a period without its end time",
       [](ModelDocument& d) {
         // The third row has a start time and a rate but no end time; the fault is placed at
         // column 1, row 3.
         Variable(d, {{"0", "5", "1"}, {"5", "9", "2"}, {"9", "", "3"}});
       },
       "Variable ventilation rate end time: Missing input value",
       {0, -1, "Grid_NN", 1, 3}},
      {"a start time that is not a number",
       [](ModelDocument& d) {
         // A non-numeric start time is located at column 0 of the row that holds it.
         Variable(d, {{"0", "5", "1"}, {"x", "9", "2"}});
       },
       "Variable ventilation rate start time: \"x\" is not a number",
       {0, -1, "Grid_NN", 0, 2}},
      {"a negative rate",
       [](ModelDocument& d) {
         // A negative rate is located in the rate column, column 2, of row 1.
         Variable(d, {{"0", "5", "-1"}});
       },
       "Variable ventilation rate: Invalid input value (-1)",
       {0, -1, "Grid_NN", 2, 1}},
      {"valid periods",
       [](ModelDocument& d) {
         // A rate of zero is accepted, just as a base ventilation of zero is.
         Variable(d, {{"0", "5", "1"}, {"5", "9", "0"}});
       },
       "OK", kNowhere},
      {"areas within 0.01 % of their sum",
       [](ModelDocument& d) { AddPair(d, TableId::KD, 1, "10", "10.0019"); }, "OK", kNowhere},
      {"areas 1 % of their sum apart",
       [](ModelDocument& d) {
         // A single layer comes first, so the pair takes columns 2 and 3. Areas of 10 and 10.202
         // differ by 0.202, which is 1 % of their sum of 20.202, and the fault points at the top
         // layer's area in row 2.
         AddComponent(d, TableId::KD, Layer("S", "Single"));
         AddPair(d, TableId::KD, 1, "10", "10.202");
       },
       "Unmatched surface area for double-layer source",
       {1, 0, "Grid_KD", 2, 2}},
      {"a top layer without its bottom layer",
       [](ModelDocument& d) { AddComponent(d, TableId::SK1, Layer("D1/top", "Top only")); },
       "Unmatched surface area for double-layer source",
       {2, 0, "Grid_SK1", 1, 2}},
      {"two mismatching pairs: the selection rests on the last",
       [](ModelDocument& d) {
         // Both pairs are mismatched, and the fault lands on column 3, the top layer of pair 2, so
         // the last mismatch found is the one reported.
         AddPair(d, TableId::KD, 1, "10", "20");
         AddPair(d, TableId::KD, 2, "10", "30");
       },
       "Unmatched surface area for double-layer source",
       {1, 0, "Grid_KD", 3, 2}},
      {"pairs 1 and 3 after pair 2 was dissolved",
       [](ModelDocument& d) {
         // Pair 3 is added before pair 1 and no pair 2 exists, so pairs are matched by number and
         // not by order or by consecutive numbering.
         AddPair(d, TableId::KD, 3, "10", "10");
         AddPair(d, TableId::KD, 1, "8", "8");
       },
       "OK", kNowhere},
      {"pair 10 is not taken for pair 1",
       [](ModelDocument& d) {
         // The headers of pair 10 start with "D1", so passing shows that pair numbers are compared
         // whole and not by prefix.
         AddPair(d, TableId::SK1, 10, "50", "50");
         AddPair(d, TableId::SK1, 1, "8", "8");
       },
       "OK", kNowhere},
      {"a bottom layer without its top layer",
       [](ModelDocument& d) {
         // A lone bottom layer at column 2 is reported at its own column, with the same message
         // that names a double-layer source.
         AddComponent(d, TableId::KD, Layer("S", "Single"));
         AddComponent(d, TableId::KD, Layer("D2/btm", "Bottom only"));
       },
       "Unmatched surface area for double-layer source",
       {1, 0, "Grid_KD", 2, 2}},
      {"negative initial air",
       [](ModelDocument& d) { d.airInitial = "-1"; },
       "Initial air concentration: Invalid input value (-1)",
       {5, -1, "Edit_Air0", -1, -1}},
      {"duration 0",
       [](ModelDocument& d) { d.duration = "0"; },
       "Simulation duration: Input value must be greater than zero",
       {5, -1, "Edit_tt", -1, -1}},
      {"no output",
       [](ModelDocument& d) { d.outputTypes.clear(); },
       "You did not select the data types for simulation output",
       {5, -1, "LB_Output", -1, -1}},
      {"surface-sink output without a surface sink",
       [](ModelDocument& d) { d.outputTypes.push_back("3) Surface sinks"); },
       "Output selection contains data type unrelated to your model: \"3) Surface sinks\"",
       {5, -1, "LB_Output", -1, -1}},
      {"mass fluxes of empirical sources only",
       [](ModelDocument& d) {
         // An empirical source alone does not make "12) Mass fluxes" a related output.
         AddComponent(d, TableId::Src0, {"", "Spray", "2", "10", "n.a.", "n.a."});
         d.outputTypes.push_back("12) Mass fluxes");
       },
       "Output selection contains data type unrelated to your model: \"12) Mass fluxes\"",
       {5, -1, "LB_Output", -1, -1}},
      {"mass fluxes and slices of a layer",
       [](ModelDocument& d) {
         // A single layer in the sink table makes both slices and mass fluxes related outputs, and
         // the order of the selected lines does not matter.
         AddComponent(d, TableId::SK1, Layer("S", "Wall"));
         d.outputTypes = {"1) Slices", "12) Mass fluxes", "2) Averages"};
       },
       "OK", kNowhere},
      {"a line without an option number",
       [](ModelDocument& d) { d.outputTypes.push_back("Concentrations"); },
       "Output selection contains an unknown data type: \"Concentrations\"",
       {5, -1, "LB_Output", -1, -1}},
      {"the reserved options 13 to 15 need nothing",
       [](ModelDocument& d) {
         // Options 13 to 15 are accepted with no component behind them; the next case shows that
         // 16 is already unknown.
         d.outputTypes = {"13) spare", "14) spare", "15) spare"};
       },
       "OK", kNowhere},
      {"an option number beyond the reserved ones",
       [](ModelDocument& d) { d.outputTypes.push_back("16) bogus"); },
       "Output selection contains an unknown data type: \"16) bogus\"",
       {5, -1, "LB_Output", -1, -1}},
  };
  // A fresh ValidModel for every case keeps one case's change from leaking into the next.
  for (const CheckCase& c : cases) {
    ModelDocument document = ValidModel();
    c.change(document);
    CheckOutcome outcome = CheckModel(document);
    // `c.what` labels the failing case in the test output.
    EXPECT_EQ(outcome.status.text(), c.message) << c.what;
    EXPECT_EQ(outcome.location, c.location) << c.what;
  }
}

// Columns as a model file written by hand may hold them: each value is refused
// with its editor's rule and message, located at its cell.
struct ColumnCase {
  // One component column case: the table it goes into, its row values, and the expected problem
  // text and row.
  const char* what;
  TableId table;
  std::vector<std::string> rows;  // from row 0 down
  const char* problem;            // nullptr when the column passes
  // Row the problem is expected in; unused when `problem` is null.
  int row;
};

// Returns a copy of `rows` with one row replaced; `at` throws std::out_of_range rather than
// growing the vector, so a bad row index fails the test.
std::vector<std::string> With(std::vector<std::string> rows, int row, const std::string& text) {
  rows.at(row) = text;
  return rows;
}

// Baseline Langmuir surface-sink column. The "n.a." in rows 7 and 8 pass for Langmuir, but row 7
// is read as a number once row 2 says Freundlich.
const std::vector<std::string> kSink{"",  "Paint", "Langmuir", "10",  "0.5",
                                     "0", "0",     "n.a.",     "n.a."};
const std::vector<std::string> kDust1{"", "Fine", "50", "1e4", "1e-10", "3", "0", "1.5", "1e6"};
// Baseline airborne-particle column in constant mode; row 11 is refused when empty once row 2
// selects a pulse.
const std::vector<std::string> kAPM1{"",    "Soot",  "Constant", "0.5", "1e8", "0",
                                     "1e4", "1e-10", "1.2",      "3",   "0.2", "n.a."};
// Baseline film-on-core particle column: row 3 holds the particle diameter of 2 and row 4 the core
// diameter of 1. A core of 0 passes as a droplet, while a core of 2 or more is refused.
const std::vector<std::string> kAPM3{"",    "Mist", "Constant", "2",   "1", "1e8", "0",
                                     "1e4", "1e-9", "0.9",      "2.5", "3", "0.2", "n.a."};

// Each value is checked against the same rule as in its editor, and the message carries the table,
// the name, the column and the row.
TEST(ModelChecks, ComponentValuesFollowTheirEditorsRules) {
  const ColumnCase cases[] = {
      {"a valid layer", TableId::KD, Layer("S", "Floor"), nullptr, 0},
      {"thickness 0", TableId::KD, Layer("S", "Floor", "10", "0"),
       "Input value must be greater than zero", 3},
      {"negative area of a sink layer", TableId::SK1, Layer("S", "Wall", "-10"),
       "Input value must be greater than zero", 2},
      {"partition coefficient 0", TableId::KD, With(Layer("S", "Floor"), 4, "0"),
       "Input value must be greater than zero", 4},
      {"diffusion coefficient 0", TableId::KD, Layer("S", "Floor", "10", "0.01", "0"),
       "Input value must be greater than zero", 5},
      {"diffusion coefficient of 1", TableId::KD, Layer("S", "Floor", "10", "0.01", "1"),
       "The diffusion coefficient is unrealistically large (1.000E+00)", 5},
      {"negative removal time", TableId::KD, With(Layer("S", "Floor"), 8, "-2"),
       "Invalid input value (-2)", 8},
      {"negative slice concentration", TableId::KD, With(Layer("S", "Floor"), 12, "-1"),
       "Initial concentrations: Invalid input value (-1)", 12},
      {"a continuous constant source",
       TableId::Src0,
       {"", "Spray", "2", "10", "n.a.", "n.a."},
       nullptr,
       0},
      {"a negative emission rate",
       TableId::Src0,
       {"", "Spray", "2", "-10", "n.a.", "n.a."},
       "Invalid input value",
       3},
      {"penetration factor above one",
       TableId::Src0,
       {"", "Ambient air", "1", "5", "1.2", "n.a."},
       "infiltration coefficient cannot be greater than one",
       4},
      {"a pool source only a file holds",
       TableId::Src0,
       {"", "Pool", "6", "-1", "x", "y"},
       nullptr,
       0},
      {"a Langmuir sink", TableId::SK2, kSink, nullptr, 0},
      {"a sink of area 0", TableId::SK2, With(kSink, 3, "0"),
       "Input value must be greater than zero", 3},
      {"a Freundlich sink without alpha", TableId::SK2, With(kSink, 2, "Freundlich"),
       "\"n.a.\" is not a number", 7},
      {"dust that diffuses too fast", TableId::dust1, With(kDust1, 4, "2"),
       "The diffusion coefficient is too large (2.000E+00)", 4},
      {"negative dust content", TableId::dust1, With(kDust1, 6, "-3"), "Invalid input value (-3)",
       6},
      {"constant airborne particles", TableId::APM1, kAPM1, nullptr, 0},
      {"a pulse without its time (the mode read by its first letter)", TableId::APM1,
       With(With(kAPM1, 2, "P"), 11, ""), "Missing input value", 11},
      {"a Freundlich sink named by its letter", TableId::SK2,
       With(With(With(kSink, 2, "F"), 7, "0.8"), 8, "-1"), "Invalid input value (-1)", 8},
      {"a liquid film on a core", TableId::APM3, kAPM3, nullptr, 0},
      {"a droplet without a core", TableId::APM3, With(kAPM3, 4, "0"), nullptr, 0},
      {"a core as large as the particle (no film)", TableId::APM3, With(kAPM3, 4, "2"),
       "The diameter of the solid core must be smaller than the diameter of the particle", 4},
      {"a core larger than the particle", TableId::APM3, With(kAPM3, 4, "2.5"),
       "The diameter of the solid core must be smaller than the diameter of the particle", 4},
  };
  for (const ColumnCase& c : cases) {
    ModelDocument document = ValidModel();
    // A good floor layer is always present first, so a KD column under test takes column 2. The
    // expected column is the one AddComponent returns, so no fixed number is assumed.
    AddComponent(document, TableId::KD, Layer("S", "Good floor"));
    // AddComponent returns the column the new component was written to.
    int column = AddComponent(document, c.table, c.rows);
    CheckOutcome outcome = CheckModel(document);
    // A passing column only needs an OK outcome; the status text is printed if it is not.
    if (!c.problem) {
      EXPECT_TRUE(outcome.ok()) << c.what << ": " << outcome.status.text();
      continue;
    }
    const ComponentTable& table = document.table(c.table);
    // For "thickness 0" this builds "<title>, \"Floor\" (column 2), row 3: Input value must be
    // greater than zero".
    EXPECT_EQ(outcome.status.text(), std::string(table.kind().title) + ", \"" + table.name(column) +
                                         "\" (column " + std::to_string(column) + "), row " +
                                         std::to_string(c.row) + ": " + c.problem)
        << c.what;
    // The location always comes from the table's own kind, with the returned column and the case's
    // row.
    EXPECT_EQ(outcome.location, (FaultLocation{table.kind().page, table.kind().subPage,
                                               table.kind().gridName, column, c.row}))
        << c.what;
  }
}

}  // namespace
}  // namespace corvane
