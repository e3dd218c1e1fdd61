#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/model_document.h"

namespace corvane {

// Internal IDs of diffusional layers (row 0 of Grid_KD and Grid_SK1): "S" for a
// single layer, "D" + pair number + "/top" (with "/E" for an encapsulant) or
// "/btm" for the two layers of a double layer.

// True when row 0 of the column contains the text ("S", "/top", "/E", ...).
bool HeaderContains(const ComponentTable& table, int column, std::string_view text);

// The pair number of a double-layer ID ("D12/top" gives 12); 0 for any other.
int PairNumber(const std::string& header);

// The pair numbers that the used columns of a table carry, ascending.
std::vector<int> PairNumbers(const ComponentTable& table);

// True when column `column` holds the given layer ("/top" or "/btm") of pair n.
bool IsPairLayer(const ComponentTable& table, int column, int pair, const char* layer);

}  // namespace corvane
