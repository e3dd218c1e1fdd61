/*
 * Tests and converts the texts the user types: ParseNumber accepts a text only when it holds
 * number characters alone and converts as a whole to a double, IsNumber asks only whether it does,
 * and InputCheck applies the required, number, not-negative and greater-than-zero demands to a
 * trimmed text.
 */
#include "document/number_test.h"

#include <charconv>

#include "common/text_encoding.h"

namespace corvane {
namespace {

bool HasOnlyNumberCharacters(std::string_view text) {
  // This refuses blanks, commas and words such as "inf" or "nan" before from_chars could take the
  // last two.
  return text.find_first_not_of("+-.0123456789Ee") == std::string_view::npos;
}

// True when an out-of-range text is too small rather than too large: its
// exponent is negative, so the value underflows to zero.
bool IsUnderflow(std::string_view text) {
  std::size_t e = text.find_first_of("Ee");
  return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty() || !HasOnlyNumberCharacters(text)) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // from_chars takes no '+', so one is dropped; a text with nothing after it, or with another
    // sign after it, is refused.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  }
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A text that converts only in part, such as "1.2.3" or "1e", is refused.
  if (end != digits.data() + digits.size()) return std::nullopt;
  // "1e-400" is out of range but too small, so it becomes 0; "1e400" is refused.
  if (error == std::errc::result_out_of_range) {
    if (!IsUnderflow(digits)) return std::nullopt;
    value = 0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

bool IsNumber(std::string_view text) {
  return ParseNumber(text).has_value();
}

Status InputCheck(std::string_view text, int demands) {
  std::string trimmed = Trim(text);
  // Without kRequired an empty text passes only when no number or range demand is set, because
  // ParseNumber refuses empty text.
  if ((demands & kRequired) && trimmed.empty()) return Status::Fault("Missing input value");
  if ((demands & kNumber) && !IsNumber(trimmed))
    return Status::Fault("\"" + trimmed + "\" is not a number");
  if (demands & (kNotNegative | kGreaterThanZero)) {
    std::optional<double> value = ParseNumber(trimmed);
    if (!value) return Status::Fault("\"" + trimmed + "\" is not a number");
    // Zero fails this demand but passes kNotNegative.
    if ((demands & kGreaterThanZero) && *value <= 0)
      return Status::Fault("Input value must be greater than zero");
    if ((demands & kNotNegative) && *value < 0)
      return Status::Fault("Invalid input value (" + trimmed + ")");
  }
  return Status::Ok();
}

}  // namespace corvane
