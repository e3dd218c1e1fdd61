/*
 * Reads the layer IDs in row 0 of a component table: it finds texts in a header, takes the pair
 * number after a header's 'D', collects the distinct pair numbers of the used columns and matches
 * a column to one layer of a pair.
 */
#include "document/layer_ids.h"

#include <algorithm>
#include <cctype>

namespace corvane {

bool HeaderContains(const ComponentTable& table, int column, std::string_view text) {
  return table.grid.cell(column, 0).find(text) != std::string::npos;
}

int PairNumber(const std::string& header) {
  std::size_t at = header.find('D');
  if (at == std::string::npos) return 0;
  int number = 0;
  // Only the digits right after the first 'D' count: "D12/top" gives 1, then 12, and a header with
  // no digit there gives 0.
  for (++at; at < header.size() && std::isdigit(static_cast<unsigned char>(header[at])); ++at) {
    if (number > 100000) return 0;  // no table holds that many pairs
    number = number * 10 + (header[at] - '0');
  }
  return number;
}

std::vector<int> PairNumbers(const ComponentTable& table) {
  std::vector<int> pairs;
  for (int column = 1; column < table.c_avail; ++column)
    if (int pair = PairNumber(table.grid.cell(column, 0)); pair > 0) pairs.push_back(pair);
  std::sort(pairs.begin(), pairs.end());
  // Both layers of a pair carry the same number, so sorting and then unique keep it once.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

bool IsPairLayer(const ComponentTable& table, int column, int pair, const char* layer) {
  const std::string& header = table.grid.cell(column, 0);
  return PairNumber(header) == pair && header.find(layer) != std::string::npos;
}

}  // namespace corvane
