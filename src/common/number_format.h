#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The three number formats used for every computed number that is shown:
// point as decimal mark, a leading "-" for negative values, and rounding to
// nearest with exact ties away from zero (12345 with 4 digits gives 1235).

// General format: `precision` significant digits, trailing zeros dropped;
// scientific notation ("1.235E04", "5E-05") when the decimal exponent e of
// 0.d1d2... x 10^e is above `precision` or below -3, with at least
// `minExponentDigits` exponent digits; otherwise plain notation. Zero is "0".
std::string FormatGeneral(double value, int precision, int minExponentDigits);

// Exponent format: one digit, ".", the next precision - 1 digits, "E", the
// exponent's sign and at least `minExponentDigits` digits ("1.500E-10").
std::string FormatExponent(double value, int precision, int minExponentDigits);

// Fixed format: rounded to at most `precision` significant digits, written with
// exactly `decimals` decimals ("100.000"). A value with more than `precision`
// digits before the decimal mark falls back to the general format, with
// `decimals` as its minimum number of exponent digits.
std::string FormatFixed(double value, int precision, int decimals);

// The shortest text that reads back as the same number ("1e-09", "0.25").
std::string ValueText(double value);

// The number a whole text holds, read without the locale (the point is the
// decimal mark); nothing for any other text.
std::optional<double> ReadNumber(std::string_view text);

}  // namespace corvane
