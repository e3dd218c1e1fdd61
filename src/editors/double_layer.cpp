/*
 * Supports the dialog that groups two single diffusional layers into a double layer. Load_KD_Names
 * lists the columns whose ID holds an S. CheckGrouping and GatherPair turn the two picked entries
 * back into those columns, and RecordPair then marks both columns with a new shared pair number.
 */
#include "editors/double_layer.h"

#include <set>

#include "document/layer_ids.h"
#include "document/number_test.h"
#include "document/table_descriptions.h"
#include "editors/editor_exchange.h"

namespace corvane {
LayerChoices Load_KD_Names(const ComponentTable& table) {
  LayerChoices choices{{kSelectEntry}, {0}};
  for (int column = 1; column < table.c_avail; ++column)
    if (table.grid.cell(column, LayerRows::Id).find('S') != std::string::npos) {
      choices.names.push_back(table.name(column));
      choices.columns.push_back(column);
    }
  return choices;
}

// Two layers with equal names are refused even when their columns differ; the focus goes to CB_top
// when it is unpicked, and to CB_bottom otherwise.
CheckOutcome CheckGrouping(const LayerChoices& choices, const GroupingChoice& choice) {
  // One list still on "-- select --" is refused like two equal layers.
  if (choice.top <= 0 || choice.bottom <= 0 ||
      choices.names.at(choice.top) == choices.names.at(choice.bottom))
    return FieldFault(kSameLayers, choice.top <= 0 ? "CB_top" : "CB_bottom");
  if (choice.encapsulant)
    if (Status status = InputCheck(choice.encapsulationTime, kRequired | kNumber | kNotNegative);
        !status.ok())
      return FieldFault(status.text(), "Edit1");
  return {};
}

std::pair<DL_type, DL_type> GatherPair(const LayerChoices& choices, const GroupingChoice& choice) {
  DL_type top{choices.columns.at(choice.top), "n/a", choice.encapsulant};
  if (choice.encapsulant) top.t_act = choice.encapsulationTime;
  DL_type bottom{choices.columns.at(choice.bottom), "n/a", false};
  return {top, bottom};
}

int NextPairNumber(const ComponentTable& table) {
  std::set<int> used;
  for (int column = 1; column < table.c_avail; ++column)
    used.insert(PairNumber(table.grid.cell(column, LayerRows::Id)));
  // This finds the smallest positive number not in use: with 1, 2 and 4 taken, the new pair
  // becomes 3.
  int number = 1;
  while (used.count(number))
    ++number;
  return number;
}

void RecordPair(ComponentTable& table, const DL_type& top, const DL_type& bottom) {
  std::string pair = "D" + std::to_string(NextPairNumber(table));
  std::string topId = pair + "/top";
  if (top.IsEncap) {
    topId += "/E";
    table.grid.setCell(top.colx, LayerRows::Removal, top.t_act);
  }
  table.grid.setCell(top.colx, LayerRows::Id, topId);
  table.grid.setCell(bottom.colx, LayerRows::Id, pair + "/btm");
}

}  // namespace corvane
