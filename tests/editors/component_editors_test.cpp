#include "editors/component_editors.h"

#include <gtest/gtest.h>

#include "shell/display_mode.h"

namespace corvane {
namespace {

// Fields of a layout from the texts of rows 1 .. n, as view/edit fills them.
ColumnFields Fields(const ColumnEditorLayout& layout, std::vector<std::string> texts) {
  return FieldsFromColumnTexts(layout, texts);
}

const std::vector<std::string> kDust{"House dust", "10", "1e9", "1e-12", "3", "0", "1.2", "0"};
const std::vector<std::string> kDust2{"Fibres", "Freundlich", "10",  "0.5", "0",
                                      "0",      "1.2",        "1e6", "2",   "0"};
const std::vector<std::string> kKaKd{"Glass", "Langmuir", "10", "0.5", "0", "0", "n.a.", "n.a."};
const std::vector<std::string> kAPM1{"Soot",  "Pulse", "0.1", "1e9", "0", "1e10",
                                     "1e-12", "1.2",   "3",   "0.2", "0"};
const std::vector<std::string> kAPM2{"Salt", "Freundlich", "Constant", "0.5",  "1e9", "0",  "0.5",
                                     "0.1",  "2",          "0.2",      "n.a.", "1",   "0.5"};
const std::vector<std::string> kAPM3{"Oil drop", "Constant", "1", "0", "1e8", "0",   "1e10",
                                     "1e-9",     "0.9",      "2", "3", "0.2", "n.a."};

struct CheckCase {
  const char* what;
  const ColumnEditorLayout& layout;
  std::vector<std::string> valid;
  int row;           // 0-based index into the rows; -1 changes nothing
  const char* text;  // the row's new text, or a list's stored text
  const char* message;
  const char* control;
};

TEST(ComponentEditors, OkChecksTheFieldsInOrder) {
  const CheckCase cases[] = {
      {"dust: valid", DustLayout(), kDust, -1, "", "OK", ""},
      {"dust: blank name", DustLayout(), kDust, 0, "  ", "Missing input value", "Edit1"},
      {"dust: diameter 0", DustLayout(), kDust, 1, "0", "Input value must be greater than zero",
       "Edit2"},
      {"dust: diffusion 1", DustLayout(), kDust, 3, "1",
       "The diffusion coefficient is too large (1.000E+00)", "Edit4"},
      {"dust: diffusion 0.5", DustLayout(), kDust, 3, "0.5", "OK", ""},
      {"dust: negative count", DustLayout(), kDust, 7, "-3", "Invalid input value (-3)", "Edit8"},
      {"dust2: no model", Dust2Layout(), kDust2, 1, "?", "You did not select model type",
       "ComboBox1"},
      // The model comes after the fields: a missing field is reported first.
      {"dust2: no model, no diameter",
       Dust2Layout(),
       {"Fibres", "", "", "0.5", "0", "0", "1.2", "1e6"},
       -1,
       "",
       "Missing input value",
       "Edit2"},
      {"dust2: Freundlich beta 0", Dust2Layout(), kDust2, 9, "0", "OK", ""},
      {"dust2: Freundlich alpha 0", Dust2Layout(), kDust2, 8, "0",
       "Input value must be greater than zero", "Edit8"},
      {"kakd: ka 0", KaKdLayout(), kKaKd, 3, "0", "Input value must be greater than zero", "Edit3"},
      {"kakd: Langmuir ignores alpha", KaKdLayout(), kKaKd, 6, "junk", "OK", ""},
      {"apm1: no mode", APM1Layout(), kAPM1, 1, "", "Missing particle release mode", "ComboBox1"},
      {"apm1: pulse without time", APM1Layout(), kAPM1, 10, "", "Missing input value", "Edit10"},
      {"apm1: constant ignores time",
       APM1Layout(),
       {"Soot", "Constant", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2", ""},
       -1,
       "",
       "OK",
       ""},
      {"apm1: diffusion 2", APM1Layout(), kAPM1, 6, "2",
       "The diffusion coefficient is too large (2.000E+00)", "Edit6"},
      {"apm2: neither model nor mode",
       APM2Layout(),
       {"Salt", "", "", "0.5", "1e9", "0", "0.5", "0.1", "2", "0.2"},
       -1,
       "",
       "You did not select the sorption model",
       "CB_model"},
      {"apm2: no mode", APM2Layout(), kAPM2, 2, "", "Missing particle release mode", "CB_release"},
      {"apm2: beta 0", APM2Layout(), kAPM2, 12, "0", "Input value must be greater than zero",
       "Edit11"},
      {"apm2: no diffusion limit", APM2Layout(), kAPM2, 6, "5", "OK", ""},
      {"apm3: no mode", APM3Layout(), kAPM3, 1, "", "Missing release mode", "ComboBox1"},
      {"apm3: core 0", APM3Layout(), kAPM3, 3, "0", "OK", ""},
      {"apm3: diffusion 1", APM3Layout(), kAPM3, 7, "1.0",
       "The diffusion coefficient is too large (1.000E+00)", "Edit7"},
  };
  for (const CheckCase& c : cases) {
    std::vector<std::string> texts = c.valid;
    if (c.row >= 0) texts.at(c.row) = c.text;
    CheckOutcome outcome = CheckColumnFields(c.layout, Fields(c.layout, texts));
    EXPECT_EQ(outcome.status.text(), c.message) << c.what;
    EXPECT_EQ(outcome.location.control, c.control) << c.what;
  }
}

TEST(ComponentEditors, HiddenFieldsReturnNotApplicable) {
  // A Freundlich surface sink switched to Langmuir: alpha and beta become "n.a.".
  ColumnFields kakd =
      Fields(KaKdLayout(), {"Glass", "Freundlich", "10", "0.5", "0", "0", "2", "1"});
  kakd.entry[1] = 0;
  std::vector<std::string> texts = GatherColumnTexts(KaKdLayout(), kakd);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Glass", "Langmuir", "10", "0.5", "0", "0", "n.a.", "n.a."}));
  // Type I particles released constantly: the pulse time is "n.a." whatever it holds.
  ColumnFields apm1 = Fields(APM1Layout(), kAPM1);
  apm1.entry[1] = 1;
  EXPECT_EQ(GatherColumnTexts(APM1Layout(), apm1).back(), "n.a.");
  // Names and numbers are returned as typed.
  std::vector<std::string> dust = kDust;
  dust[0] = " House dust ";
  EXPECT_EQ(GatherColumnTexts(DustLayout(), Fields(DustLayout(), dust)), dust);
  EXPECT_EQ(GatherColumnTexts(APM2Layout(), Fields(APM2Layout(), kAPM2)), kAPM2);
  EXPECT_EQ(GatherColumnTexts(Dust2Layout(), Fields(Dust2Layout(), {"D", "Langmuir", "1", "1", "0",
                                                                    "0", "1", "1", "x", "y"}))
                .back(),
            "n.a.");
}

TEST(ComponentEditors, ViewEditPicksTheListsAndFillsTheFields) {
  // Type II dust: the model by its first character; alpha even while hidden,
  // beta only when shown.
  ColumnFields dust2 =
      Fields(Dust2Layout(), {"D", "Lang", "1", "1", "0", "0", "1", "1", "n.a.", "n.a."});
  EXPECT_EQ(dust2.entry[1], 1);
  EXPECT_FALSE(RowShown(Dust2Layout(), dust2, 8));
  dust2.entry[1] = 2;  // the user switches to Freundlich: alpha shows "n.a." and fails
  EXPECT_EQ(dust2.text[8], "n.a.");
  EXPECT_EQ(dust2.text[9], "");
  EXPECT_EQ(CheckColumnFields(Dust2Layout(), dust2).status.text(), "\"n.a.\" is not a number");
  EXPECT_EQ(Fields(Dust2Layout(), {"D", "Other"}).entry[1], 0);

  // Surface sink: alpha and beta of a Langmuir column stay empty.
  ColumnFields kakd = Fields(KaKdLayout(), kKaKd);
  EXPECT_EQ(kakd.entry[1], 0);
  EXPECT_EQ(kakd.text[6], "");
  EXPECT_EQ(Fields(KaKdLayout(), {"G", "Freundlich", "", "", "", "", "2", "1"}).text[6], "2");

  // Every list by the first character of its cell, as the compiler reads it: a
  // file that holds "P", "C" or "L" opens with that entry picked.
  EXPECT_EQ(Fields(APM1Layout(), {"S", "P"}).entry[1], 2);
  EXPECT_EQ(Fields(APM1Layout(), {"S", "C"}).entry[1], 1);
  EXPECT_EQ(Fields(APM1Layout(), kAPM1).entry[1], 2);
  const std::vector<std::string> stored = {"S", "L", "P", "1",    "1",   "0",   "1",
                                           "0", "1", "1", "7", "n.a.", "n.a."};
  ColumnFields letters = Fields(APM2Layout(), stored);
  EXPECT_EQ(letters.entry[1], 1);
  EXPECT_EQ(letters.entry[2], 2);
  // OK without a change keeps the letters; a new pick writes its word.
  EXPECT_EQ(GatherColumnTexts(APM2Layout(), letters, stored), stored);
  letters.entry[2] = 1;
  EXPECT_EQ(GatherColumnTexts(APM2Layout(), letters, stored)[2], "Constant");
  ColumnFields apm3 = Fields(
      APM3Layout(), {"O", "Pulse", "1", "0", "1", "0", "1", "1e-9", "1", "1", "1", "1", "12"});
  EXPECT_EQ(apm3.entry[1], 2);
  EXPECT_TRUE(RowShown(APM3Layout(), apm3, 12));
  EXPECT_EQ(apm3.text[12], "12");

  // Type II particles: hidden fields receive nothing.
  ColumnFields apm2 = Fields(APM2Layout(), {"S", "Langmuir", "Constant", "1", "1", "0", "1", "0",
                                            "1", "1", "5", "6", "7"});
  EXPECT_EQ(apm2.text[10], "");
  EXPECT_EQ(apm2.text[11], "");
}

TEST(ComponentEditors, CaptionsNotesAndVisibilityFollowTheLists) {
  ColumnFields apm2 = EmptyFields(APM2Layout());
  // Before a model is picked the rate captions keep what they show.
  EXPECT_EQ(RowCaption(APM2Layout(), apm2, 6, "", kSuperscriptDisplay),
            "Adsorption rate constant  (m/h)");
  apm2.entry[1] = 2;
  EXPECT_EQ(RowCaption(APM2Layout(), apm2, 6, "", kSuperscriptDisplay),
            "Adsorption rate constant, fa");
  apm2.entry[1] = 0;
  EXPECT_EQ(RowCaption(APM2Layout(), apm2, 6, "Adsorption rate constant, fa", kSuperscriptDisplay),
            "Adsorption rate constant, fa");
  // Type II dust shows the Langmuir captions then.
  EXPECT_EQ(RowCaption(Dust2Layout(), EmptyFields(Dust2Layout()), 4, "x", kSuperscriptDisplay),
            "Desorption rate constant (1/h)");
  EXPECT_EQ(RowCaption(APM3Layout(), EmptyFields(APM3Layout()), 8, "", kPlainDisplay),
            "Density of liquid film  (g/cm3)");

  ColumnFields apm1 = EmptyFields(APM1Layout());
  EXPECT_EQ(ModeNote(APM1Layout(), apm1), "");
  EXPECT_TRUE(RowShownOnScreen(APM1Layout(), apm1, 10, true));  // until a mode is picked
  apm1.entry[1] = 1;
  EXPECT_EQ(ModeNote(APM1Layout(), apm1), "(Constant)");
  EXPECT_FALSE(RowShownOnScreen(APM1Layout(), apm1, 10, true));
  apm1.entry[1] = 2;
  EXPECT_EQ(ModeNote(APM1Layout(), apm1), "(Initial)");
  EXPECT_TRUE(RowShownOnScreen(APM1Layout(), apm1, 10, false));
  EXPECT_FALSE(RowShownOnScreen(APM3Layout(), EmptyFields(APM3Layout()), 12, true));

  ColumnFields kakd = EmptyFields(KaKdLayout());
  EXPECT_EQ(SorptionHelpPage(kakd), "Help-Langmuir.rtf");
  kakd.entry[1] = 1;
  EXPECT_EQ(SorptionHelpPage(kakd), "Help-Freundlich.rtf");
  EXPECT_EQ(RowCaption(KaKdLayout(), kakd, 3, "", kSuperscriptDisplay), "fa");
}

TEST(ComponentEditors, EveryEditorReturnsTheRowsOfItsTable) {
  int editors = 0;
  for (const TableKind& kind : TableKinds())
    if (const ColumnEditorLayout* layout = ColumnEditorFor(kind.id)) {
      ++editors;
      EXPECT_EQ(static_cast<int>(GatherColumnTexts(*layout, EmptyFields(*layout)).size()),
                kind.rowCount - 1)
          << kind.gridName;
    }
  EXPECT_EQ(editors, 6);
}

}  // namespace
}  // namespace corvane
