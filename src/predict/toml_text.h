#pragma once

// Values written as TOML text that a TOML parser reads back unchanged: the
// prediction's own description and the sweep of its draws are written so.

#include <string>

namespace corvane {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string TomlText(const std::string& text);

// A number as a TOML float that reads back as the same double: a whole
// number gets a decimal point, for TOML's integers end at 2^63.
std::string TomlNumber(double value);

}  // namespace corvane
