#pragma once

// The output options editor without its window: the catalogue of data types,
// the chosen list kept in order, and the check at OK.

#include <string>
#include <vector>

namespace corvane {

inline constexpr const char* kSelectedOutputEmpty = "The list box for selected output is empty";

// True for a group header of the catalogue (a line that begins with "=").
bool IsOutputGroupHeader(const std::string& line);

// Puts the chosen list in ascending order of its texts without regard to
// letter case (so "10)" comes before "2)"); equal texts keep their order.
void SortOutputs(std::vector<std::string>& chosen);

// Adds the catalogue entries picked by the user, top to bottom, to the chosen
// list: group headers and entries already chosen are skipped, and the list
// is kept sorted as above.
void SelectOutputs(const std::vector<std::string>& picked, std::vector<std::string>& chosen);

// "OK" when the chosen list may be accepted, else the message to show.
std::string CheckChosenOutputs(const std::vector<std::string>& chosen);

}  // namespace corvane
