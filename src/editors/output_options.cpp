/*
 * Keeps the output options editor's chosen list, matching its lines by the integer before their
 * first ")" rather than by their wording. Picks join the list with group headers and duplicates
 * skipped, and the list is re-sorted without regard to case. Stored lines are reworded from the
 * catalogue by number, and OK accepts any list that is not empty.
 */
#include "editors/output_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/text_encoding.h"

namespace corvane {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

}  // namespace

bool IsOutputGroupHeader(const std::string& line) {
  return !line.empty() && line.front() == '=';
}

int OutputOptionNumber(const std::string& line) {
  std::size_t bracket = line.find(')');
  if (bracket == std::string::npos) return -1;
  std::string digits = Trim(line.substr(0, bracket));
  int number = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // E.g. " 12) Dust" gives 12, while "12a)" and "-3)" give -1.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return -1;
  return number;
}

std::vector<std::string> InCatalogueWords(const std::vector<std::string>& chosen,
                                          const std::vector<std::string>& catalogue) {
  std::vector<std::string> worded;
  for (const std::string& line : chosen) {
    const int option = OutputOptionNumber(line);
    auto entry = std::find_if(catalogue.begin(), catalogue.end(), [option](const std::string& c) {
      // Lines with no number never match, and the first catalogue line with the same number wins.
      return option >= 0 && OutputOptionNumber(c) == option;
    });
    worded.push_back(entry != catalogue.end() ? *entry : line);
  }
  return worded;
}

void SortOutputs(std::vector<std::string>& chosen) {
  std::stable_sort(chosen.begin(), chosen.end(), LessIgnoringCase);
}

void SelectOutputs(const std::vector<std::string>& picked, std::vector<std::string>& chosen) {
  for (const std::string& entry : picked) {
    const int option = OutputOptionNumber(entry);
    const bool held =
        std::any_of(chosen.begin(), chosen.end(), [&entry, option](const std::string& line) {
          // Entries pushed earlier in this loop count too, so of two picks with one number only
          // the first is added.
          return line == entry || (option >= 0 && OutputOptionNumber(line) == option);
        });
    if (!IsOutputGroupHeader(entry) && !held) chosen.push_back(entry);
  }
  SortOutputs(chosen);
}

std::string CheckChosenOutputs(const std::vector<std::string>& chosen) {
  return chosen.empty() ? kSelectedOutputEmpty : "OK";
}

}  // namespace corvane
