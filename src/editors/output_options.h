#pragma once

// The output options editor without its window: the catalogue of data types,
// the chosen list kept in order, and the check at OK.

#include <string>
#include <vector>

namespace corvane {

inline constexpr const char* kSelectedOutputEmpty = "The list box for selected output is empty";

// True for a group header of the catalogue (a line that begins with "=").
bool IsOutputGroupHeader(const std::string& line);

// The option number of an output list line: the integer before its first ")";
// -1 when there is none. Lines are matched by this number, never by their
// wording, which the catalogue may change.
int OutputOptionNumber(const std::string& line);

// The chosen lines in the catalogue's present words: each line whose option
// number the catalogue holds becomes that catalogue line (a model stored with
// older words shows today's); the others stay as they are.
std::vector<std::string> InCatalogueWords(const std::vector<std::string>& chosen,
                                          const std::vector<std::string>& catalogue);

// Puts the chosen list in ascending order of its texts without regard to
// letter case (so "10)" comes before "2)"); equal texts keep their order.
void SortOutputs(std::vector<std::string>& chosen);

// Adds the catalogue entries picked by the user, top to bottom, to the chosen
// list: group headers and entries already chosen (the same option number, or
// the same text) are skipped, and the list is kept sorted as above.
void SelectOutputs(const std::vector<std::string>& picked, std::vector<std::string>& chosen);

// "OK" when the chosen list may be accepted, else the message to show.
std::string CheckChosenOutputs(const std::vector<std::string>& chosen);

}  // namespace corvane
