#pragma once

#include <string>
#include <vector>

#include "common/fault_location.h"
#include "document/model_document.h"

namespace corvane {

inline constexpr const char* kSelectEntry = "-- select --";
inline constexpr const char* kSameLayers = "Top and bottom layers cannot be the same";

// The grouping dialog's result for one layer: its column, the time at which an
// encapsulant is applied ("n/a" otherwise) and whether it is an encapsulant.
struct DL_type {
  int colx = 0;
  std::string t_act = "n/a";
  bool IsEncap = false;
};

// The entries of the two layer lists: entry 0 is "-- select --" (column 0), then
// the name of every single layer with its column.
struct LayerChoices {
  std::vector<std::string> names;
  std::vector<int> columns;
};
LayerChoices Load_KD_Names(const ComponentTable& table);

// What the user picked in the grouping dialog (TMake2Form).
struct GroupingChoice {
  int top = 0;  // entry of CB_top
  int bottom = 0;
  bool encapsulant = false;  // RadioGroup1 on "Yes"
  std::string encapsulationTime;
};

// The checks of OK: two different layers, both picked, and a valid time for an
// encapsulant. The location names the control to focus.
CheckOutcome CheckGrouping(const LayerChoices& choices, const GroupingChoice& choice);

// The two layers of an accepted dialog: top first.
std::pair<DL_type, DL_type> GatherPair(const LayerChoices& choices, const GroupingChoice& choice);

// The smallest pair number that no layer of the table carries.
int NextPairNumber(const ComponentTable& table);

// Records a pair: the new internal IDs in row 0 of both columns, and for an
// encapsulant its time in row 8 of the top column.
void RecordPair(ComponentTable& table, const DL_type& top, const DL_type& bottom);

}  // namespace corvane
