#pragma once

// Names matched as users write them: letter case and runs of spaces do not
// matter, a unit may be left out or written in ASCII ("ug/m3" for "ug/m³",
// "um" for "µm"), and a name that matches nothing is answered with the
// closest names that do.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The name in lower case, its superscripts and micro signs in ASCII, its
// spaces single and trimmed.
std::string NameKey(std::string_view name);

// The key without its parenthesised parts that follow a space: "diffusion
// coefficient in material" for "Diffusion coefficient in material (m²/h)".
std::string BareKey(std::string_view name);

// True when `written` names `label`: the same key, with or without the
// label's parenthesised parts.
bool NameMatches(std::string_view label, std::string_view written);

// The candidates closest to `written` (at most three, the closest first), or
// none when nothing is near.
std::vector<std::string> ClosestNames(std::string_view written,
                                      const std::vector<std::string>& candidates);

// "; did you mean "A"?" or "; did you mean "A" or "B"?" for the closest
// candidates; otherwise, for a few candidates, "; choose "A", "B" or "C"";
// else nothing.
std::string SuggestionText(std::string_view written, const std::vector<std::string>& candidates);

}  // namespace corvane
