/*
 * Tests the empirical source editor. ApplyEmpiricalModel gives fresh fields for a model number,
 * with 0 meaning none picked. CheckEmpiricalFields validates those fields in order, reporting the
 * message and the control to focus. EmpiricalFieldsFromColumn and GatherEmpiricalTexts convert
 * between the fields and the column texts name, type, p1, p2 and p3.
 */
#include "editors/empirical_source_editor.h"

#include <gtest/gtest.h>

#include "shell/display_mode.h"

namespace corvane {
namespace {

// Starts from the model's defaults, so an empty name keeps a default such as model 1's locked
// name.
EmpiricalFields Model(int model, const char* name, const char* p1, const char* p2) {
  EmpiricalFields fields = ApplyEmpiricalModel(model);
  // *name is false for "", which keeps the default name.
  if (*name) fields.name = name;
  fields.p1 = p1;
  fields.p2 = p2;
  return fields;
}

TEST(EmpiricalSourceEditor, OkChecksInOrder) {
  struct Case {
    EmpiricalFields fields;
    const char* message;
    const char* control;
  } cases[] = {
      {ApplyEmpiricalModel(0), "Model not selected", "CB_model"},
      {Model(4, "  ", "", ""), "Missing source name", "Edit_name"},
      {Model(1, "", "5", "1"), "OK", ""},
      {Model(1, "", "5", "1.2"), "infiltration coefficient cannot be greater than one", "Edit_p2"},
      {Model(1, "", "5", "0"), "Invalid input value", "Edit_p2"},
      {Model(2, "Candle", "10", "n.a."), "OK", ""},
      {Model(3, "Candle", "10", "N.A."), "Invalid input value", "Edit_p2"},
      {Model(4, "Paint", "10", ""), "Missing input value", "Edit_p2"},
      {Model(5, "Glue", "0", "1"), "Invalid input value", "Edit_p1"},
      {Model(5, "Glue", "a", "1"), "Invalid input value", "Edit_p1"},
      {Model(5, "Glue", " 2 ", "1"), "OK", ""},
  };
  // Model 1's second parameter must lie above 0 and at most 1, model 2 accepts exactly "n.a."
  // (case matters, as model 3's "N.A." shows), and model 5's first parameter must be a positive
  // number, surrounding spaces allowed.
  for (const Case& c : cases) {
    CheckOutcome outcome = CheckEmpiricalFields(c.fields);
    EXPECT_EQ(outcome.status.text(), c.message) << c.fields.model << " " << c.fields.p2;
    EXPECT_EQ(outcome.location.control, c.control) << c.fields.model << " " << c.fields.p2;
  }
}

TEST(EmpiricalSourceEditor, PickingAModelResetsItsFields) {
  EmpiricalFields ambient = ApplyEmpiricalModel(1);
  EXPECT_EQ(ambient.name, "Ambient air");
  // Model 1 fixes the name and locks it against editing.
  EXPECT_TRUE(ambient.nameLocked);
  EXPECT_EQ(ambient.p2, "");
  EmpiricalFields rate = ApplyEmpiricalModel(2);
  EXPECT_EQ(rate.name, "");
  EXPECT_FALSE(rate.nameLocked);
  // Model 2's second parameter is preset to "n.a.".
  EXPECT_EQ(rate.p2, "n.a.");
  EXPECT_TRUE(ShutOffHintShown(3));
  EXPECT_FALSE(ShutOffHintShown(4));
  EXPECT_EQ(ApplyEmpiricalModel(5).p2, "");
  EXPECT_EQ(VisibleFieldCount(0), 0);
  // Model 5 shows three fields, and no model shows none.
  EXPECT_EQ(VisibleFieldCount(5), 3);
  EXPECT_EQ(ParameterCaption(EmpiricalModels()[1].firstParameter, kPlainDisplay),
            "Ambient conc. (C0) (ug/m3)");
}

TEST(EmpiricalSourceEditor, ColumnTextsGoInAndComeBack) {
  // Column texts in order: name, type, p1, p2, p3.
  EmpiricalFields fields = EmpiricalFieldsFromColumn({"Paint", "4", "100", "0.1", "n.a."});
  EXPECT_EQ(fields.model, 4);
  EXPECT_EQ(fields.name, "Paint");
  EXPECT_EQ(fields.p1, "100");
  EXPECT_EQ(fields.p2, "0.1");
  fields.p3 = "ignored";  // never on show
  EXPECT_EQ(GatherEmpiricalTexts(fields),
            (std::vector<std::string>{"Paint", "4", "100", "0.1", "n.a."}));
  // p3 comes back as "n.a." in both cases, whatever the field holds.
  EXPECT_EQ(GatherEmpiricalTexts(Model(2, "Candle", "10", "n.a.")),
            (std::vector<std::string>{"Candle", "2", "10", "n.a.", "n.a."}));
  // A type the editor does not offer opens with no model picked.
  for (const char* type : {"6", "x", "0", "2.5", "1e10", "-1e10"})
    EXPECT_EQ(EmpiricalFieldsFromColumn({"Pool", type, "1", "2", "3"}).model, 0) << type;
}

// A text that is not an int, or a number with no model such as "7", gives an empty summary; "6"
// has one.
TEST(EmpiricalSourceEditor, SourceTypeSummaryNamesTheModelAndItsUnits) {
  EXPECT_EQ(SourceTypeSummary("4"),
            "First-order decay: parameter 1 = initial emission rate (ug/h); parameter 2 = "
            "first-order rate constant (1/h); parameter 3 = n.a.");
  EXPECT_NE(SourceTypeSummary("6").find("Evaporation from liquid pool"), std::string::npos);
  EXPECT_EQ(SourceTypeSummary("7"), "");
  EXPECT_EQ(SourceTypeSummary("Name"), "");
  EXPECT_EQ(SourceTypeSummary("1e10"), "");  // beyond an int: no conversion
}

}  // namespace
}  // namespace corvane
