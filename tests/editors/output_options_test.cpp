/*
 * Tests the output-option list helpers. SelectOutputs merges picked lines into the chosen list,
 * and OutputOptionNumber reads the leading "N)" number. InCatalogueWords swaps chosen lines for
 * the present catalogue's wording of the same number, and CheckChosenOutputs refuses an empty
 * choice.
 */
#include "editors/output_options.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// Header lines are skipped, a line whose number is already chosen is not added, and the list is
// sorted as text regardless of case, so "10)" comes before "2)".
TEST(OutputOptions, SelectSkipsHeadersAndDuplicatesAndKeepsCaseBlindOrder) {
  struct Case {
    const char* what;
    Lines chosen, picked, expected;
  } cases[] = {
      {"a header picked with two options adds only the options",
       {},
       {"=== Settled dust ===", "5) b", "4) a"},
       {"4) a", "5) b"}},
      {"an option already chosen adds nothing", {"0) air"}, {"0) air"}, {"0) air"}},
      {"2, 10 and 1 in that order give 1, 10, 2",
       {},
       {"2) x", "10) y", "1) z"},
       {"1) z", "10) y", "2) x"}},
      {"letter case does not order", {"b"}, {"A", "C"}, {"A", "b", "C"}},
      {"an option stored in older words is chosen once",
       {"12) Mass fluxes between air and every component, ug/h"},
       {"12) Mass fluxes between air and every component, ug/m2/h"},
       {"12) Mass fluxes between air and every component, ug/h"}},
  };
  // Not const: SelectOutputs changes c.chosen in place.
  for (Case& c : cases) {
    SelectOutputs(c.picked, c.chosen);
    EXPECT_EQ(c.chosen, c.expected) << c.what;
  }
}

TEST(OutputOptions, OptionNumbers) {
  EXPECT_EQ(OutputOptionNumber("10) Total number"), 10);
  // Spaces around the number are allowed, while no digits, no bracket or a minus sign give -1.
  EXPECT_EQ(OutputOptionNumber(" 7 ) spaced"), 7);
  EXPECT_EQ(OutputOptionNumber("0)"), 0);
  EXPECT_EQ(OutputOptionNumber("x) nothing"), -1);
  EXPECT_EQ(OutputOptionNumber("no bracket"), -1);
  EXPECT_EQ(OutputOptionNumber("-1) negative"), -1);
}

// A model file keeps the words of the catalogue it was made with; it shows
// the present catalogue's words, matched by number.
TEST(OutputOptions, ChosenLinesShowInTheCatalogueWords) {
  const Lines catalogue = {"0) Concentration in room air, ug/m3", "=== Mass fluxes ===",
                           "12) Mass fluxes between air and every component, ug/m2/h"};
  // Lines with no catalogue match, or with no number, are kept as they are.
  EXPECT_EQ(InCatalogueWords({"0) Air", "12) Mass fluxes between air and every component, ug/h",
                              "13) unknown", "no number"},
                             catalogue),
            (Lines{catalogue[0], catalogue[2], "13) unknown", "no number"}));
  // An empty catalogue leaves every line unchanged.
  EXPECT_EQ(InCatalogueWords({"12) Fluxes"}, {}), Lines{"12) Fluxes"});
}

TEST(OutputOptions, EmptyChoiceIsRefused) {
  EXPECT_EQ(CheckChosenOutputs({}), std::string(kSelectedOutputEmpty));
  // Any non-empty choice gives "OK".
  EXPECT_EQ(CheckChosenOutputs({"0) air"}), "OK");
}

}  // namespace
}  // namespace corvane
