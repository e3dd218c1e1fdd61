#include "study/name_matching.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace corvane {
namespace {

// UTF-8 characters of units and their ASCII spelling.
struct Spelling {
  std::string_view utf8;
  char ascii;
};
constexpr Spelling kSpellings[] = {
    {"\u00b2", '2'},  // superscript two
    {"\u00b3", '3'},  // superscript three
    {"\u00b5", 'u'},  // micro sign
    {"\u03bc", 'u'},  // Greek small mu
};

// Candidates at most this many listed when none is near.
constexpr std::size_t kMostListed = 12;

// The edit distance of two texts (insertions, deletions, substitutions).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// How far `written` is from the candidate: the edit distance to its key with
// or without its parenthesised parts, or 1 when the one holds the other.
std::size_t Distance(const std::string& written, std::string_view candidate) {
  const std::string key = NameKey(candidate);
  const std::string bare = BareKey(candidate);
  if (key.find(written) != std::string::npos || bare.find(written) != std::string::npos ||
      (!bare.empty() && written.find(bare) != std::string::npos))
    return 1;
  return std::min(EditDistance(written, key), EditDistance(written, bare));
}

std::string Quoted(const std::vector<std::string>& names, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += "\"" + names[i] + "\"";
  }
  return text;
}

}  // namespace

std::string NameKey(std::string_view name) {
  std::string key;
  bool space = false;
  for (std::size_t i = 0; i < name.size();) {
    const auto spelling =
        std::find_if(std::begin(kSpellings), std::end(kSpellings),
                     [&](const Spelling& s) { return name.substr(i).starts_with(s.utf8); });
    char c = name[i];
    if (spelling != std::end(kSpellings)) {
      c = spelling->ascii;
      i += spelling->utf8.size();
    } else {
      ++i;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !key.empty();
      continue;
    }
    if (space) key += ' ';
    space = false;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

std::string BareKey(std::string_view name) {
  std::string key = NameKey(name);
  for (std::size_t open; (open = key.find(" (")) != std::string::npos;) {
    const std::size_t close = key.find(')', open);
    if (close == std::string::npos) break;
    key.erase(open, close + 1 - open);
  }
  return NameKey(key);
}

bool NameMatches(std::string_view label, std::string_view written) {
  const std::string key = NameKey(written);
  return !key.empty() && (key == NameKey(label) || key == BareKey(label));
}

std::vector<std::string> ClosestNames(std::string_view written,
                                      const std::vector<std::string>& candidates) {
  const std::string key = NameKey(written);
  // The distance costs the product of the lengths: a text far longer than any
  // name (a pasted paragraph) is no misspelling of one.
  constexpr std::size_t kLongestMisspelling = 256;
  if (key.empty() || key.size() > kLongestMisspelling) return {};
  const std::size_t near = std::max<std::size_t>(2, key.size() / 3);
  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, candidate
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (candidates[c].size() > 4 * kLongestMisspelling) continue;  // a text pasted into a name
    if (const std::size_t distance = Distance(key, candidates[c]); distance <= near)
      ranked.emplace_back(distance, c);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> closest;
  for (const auto& [distance, c] : ranked) {
    if (closest.size() == 3 || distance > ranked.front().first) break;
    closest.push_back(candidates[c]);
  }
  return closest;
}

std::string SuggestionText(std::string_view written, const std::vector<std::string>& candidates) {
  const std::vector<std::string> closest = ClosestNames(written, candidates);
  if (!closest.empty()) return "; did you mean " + Quoted(closest, " or ") + "?";
  if (!candidates.empty() && candidates.size() <= kMostListed)
    return "; choose " + Quoted(candidates, " or ");
  return "";
}

}  // namespace corvane
