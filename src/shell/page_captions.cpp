/*
 * Builds the header bar and status line texts from a page and its sub-page. Each is a switch over
 * the main pages that picks the sub-page's text from a fixed list.
 */
#include "shell/page_captions.h"

#include <array>

namespace corvane {
namespace {

// Picks the text of a sub-page; an index outside the list takes the first.
template <std::size_t N>
std::string Pick(const std::array<const char*, N>& texts, int subPage) {
  // Example: subPage 2 on the two-entry sources list is out of range and gives "Diffusional
  // Sources"; so does -1.
  return texts[subPage >= 0 && subPage < static_cast<int>(N) ? subPage : 0];
}

}  // namespace

std::string PageHeader(int page, int subPage) {
  // The building and conditions pages have a single text and ignore subPage. kOutputPage and every
  // page number not listed fall to default, which gives the output texts.
  switch (page) {
    case kBuildingPage:
      return "Building";
    case kSourcesPage:
      return Pick(std::array{"Diffusional Sources",
                             "Non-diffusional Sources (i.e., empirical source models)"},
                  subPage);
    case kSinksPage:
      return Pick(std::array{"Sorption by porous/permeable materials",
                             "Langmuir/Freundlich adsorption by impermeable materials"},
                  subPage);
    case kDustPage:
      return Pick(std::array{"Settled dust (Type I: porous/permeable)",
                             "Settled dust (Type II: Langmuir/Freundlich)"},
                  subPage);
    case kAirbornePage:
      return Pick(std::array{"Airborne particulate matter (Type I: porous/permeable)",
                             "Airborne particulate matter (Type II: Langmuir/Freundlich)",
                             "Airborne particulate matter (Type III: Liquid film over solid core)"},
                  subPage);
    case kConditionsPage:
      return "Simulation Conditions";
    default:
      return Pick(std::array{"Simulation Output: (1) Concentrations",
                             "Simulation Output: (2) Mass Fluxes", "Simulation Output: (3) Plot"},
                  subPage);
  }
}

// The same switch as PageHeader with shorter forms; for example kDustPage with subPage 1 gives
// "Current form = Settled dust (Type II)".
std::string StatusLine(int page, int subPage) {
  std::string form;
  switch (page) {
    case kBuildingPage:
      form = "Building";
      break;
    case kSourcesPage:
      form = Pick(std::array{"Diffusional sources", "Other sources"}, subPage);
      break;
    case kSinksPage:
      form = Pick(std::array{"Diffusional sinks", "Langmuir/Freundlich sinks"}, subPage);
      break;
    case kDustPage:
      // The suffixes begin with a space, so the fixed part and the type read as separate words.
      form = "Settled dust" + Pick(std::array{" (Type I)", " (Type II)"}, subPage);
      break;
    case kAirbornePage:
      form = "Airborne PM" + Pick(std::array{" (Type I)", " (Type II)", " (Type III)"}, subPage);
      break;
    case kConditionsPage:
      form = "Simulation conditions";
      break;
    default:
      // Here the space sits in the fixed part; an unknown page with subPage 0 gives "Simulation
      // output (concentrations)".
      form = "Simulation output " +
             Pick(std::array{"(concentrations)", "(mass fluxes)", "(plot)"}, subPage);
      break;
  }
  return "Current form = " + form;
}

}  // namespace corvane
