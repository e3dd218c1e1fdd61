#include "editors/output_options.h"

#include <algorithm>
#include <cctype>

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

void SortOutputs(std::vector<std::string>& chosen) {
  std::stable_sort(chosen.begin(), chosen.end(), LessIgnoringCase);
}

void SelectOutputs(const std::vector<std::string>& picked, std::vector<std::string>& chosen) {
  for (const std::string& entry : picked)
    if (!IsOutputGroupHeader(entry) &&
        std::find(chosen.begin(), chosen.end(), entry) == chosen.end())
      chosen.push_back(entry);
  SortOutputs(chosen);
}

std::string CheckChosenOutputs(const std::vector<std::string>& chosen) {
  return chosen.empty() ? kSelectedOutputEmpty : "OK";
}

}  // namespace corvane
