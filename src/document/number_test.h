#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace corvane {

// The number test: true when the text is not empty, holds only + - . 0-9 E e,
// and converts as a whole to a double. The text is not trimmed.
bool IsNumber(std::string_view text);

// The value of a text that passes the number test; nothing otherwise.
std::optional<double> ParseNumber(std::string_view text);

// Demands of the input-value check, combined with |.
enum InputDemand : int {
  kRequired = 1,
  kNumber = 2,
  kNotNegative = 4,
  kGreaterThanZero = 8,
};

// The input-value check: trims the text, then tests the demands in order and
// returns "OK" or the first message that applies.
Status InputCheck(std::string_view text, int demands);

}  // namespace corvane
