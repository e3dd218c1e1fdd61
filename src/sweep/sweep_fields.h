#pragma once

// The fields that sweep and prediction descriptions share: a varied input
// with its distribution, and the output columns to summarise. Faults are
// thrown with their line, as description_fields.h throws them.

#include <toml++/toml.h>

#include <string>
#include <vector>

#include "sweep/sweep_description.h"

namespace corvane::description {

// An [[input]] table: the input's name and its distribution.
VariedInput ReadVariedInput(const toml::table& input);

// The column headers under "summarise" and the line that lists them; false
// when the key is missing.
bool ReadSummarised(const toml::table& root, std::vector<std::string>& columns, int& line);

}  // namespace corvane::description
