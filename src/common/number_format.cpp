#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace corvane {
namespace {

// A non-negative decimal value 0.digits x 10^exponent; no digits means zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Significant digits of `magnitude` correctly rounded to `count` digits by the
// standard library (ties to even), as a Decimal.
Decimal ScientificDigits(double magnitude, int count) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                              std::chars_format::scientific, count - 1);
  std::string_view text(buffer, result.ptr - buffer);
  std::size_t e = text.find('e');
  Decimal decimal;
  for (char c : text.substr(0, e))
    if (c != '.') decimal.digits += c;
  decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return decimal;
}

// Decimal exponent e of a positive value written 0.d1d2... x 10^e.
int DecimalExponent(double magnitude) {
  return ScientificDigits(magnitude, 20).exponent;
}

// The place value 10^q of the last non-zero digit of the exact decimal expansion
// of a positive finite double. A double is M * 2^k with M odd; for k < 0 its
// expansion ends at 10^k with the digit 5, for k >= 0 it is an integer whose
// trailing zeros come from the factors 5 in M.
int LastDigitPlace(double magnitude) {
  int binaryExponent = 0;
  double mantissa = std::frexp(magnitude, &binaryExponent);
  auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  int k = binaryExponent - 53;
  while ((m & 1) == 0) {
    m >>= 1;
    ++k;
  }
  if (k < 0) return k;
  int fives = 0;
  while (m % 5 == 0 && fives < k) {
    m /= 5;
    ++fives;
  }
  return fives;
}

void IncrementDigits(Decimal& decimal) {
  for (auto it = decimal.digits.rbegin(); it != decimal.digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  decimal.digits.insert(decimal.digits.begin(), '1');
  decimal.digits.pop_back();
  ++decimal.exponent;
}

// Rounds a positive finite value to the place 10^place: the digits kept run from
// the leading digit down to that place. Exact ties round away from zero.
Decimal RoundToPlace(double magnitude, int place) {
  int exponent = DecimalExponent(magnitude);
  int count = exponent - place;  // digits from 10^(exponent-1) down to 10^place
  if (count < 0) return {};
  bool exactTie = LastDigitPlace(magnitude) == place - 1 &&
                  ScientificDigits(magnitude, count + 1).digits.back() == '5';
  if (count == 0) {
    // Only the rounding digit exists: the value is below 10^place.
    if (exactTie || magnitude > 0.5 * std::pow(10.0, place)) return {"1", place + 1};
    return {};
  }
  if (!exactTie) return ScientificDigits(magnitude, count);
  Decimal decimal = ScientificDigits(magnitude, count + 1);
  decimal.digits.pop_back();
  IncrementDigits(decimal);
  return decimal;
}

Decimal RoundSignificant(double magnitude, int precision) {
  return RoundToPlace(magnitude, DecimalExponent(magnitude) - precision);
}

// Negative values only: a negative zero (an inert sink, a clean start) is zero.
std::string Sign(double value) {
  return value < 0 ? "-" : "";
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string ExponentDigits(int exponent, int minDigits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

std::string PlainNotation(const Decimal& decimal, int decimals) {
  std::string digits = decimal.digits;
  int exponent = decimal.exponent;
  std::string integerPart, fraction;
  if (exponent <= 0) {
    integerPart = "0";
    fraction = std::string(-exponent, '0') + digits;
  } else {
    if (static_cast<int>(digits.size()) < exponent) digits.append(exponent - digits.size(), '0');
    integerPart = digits.substr(0, exponent);
    fraction = digits.substr(exponent);
  }
  if (decimals >= 0) {
    fraction.resize(decimals, '0');
  } else {
    while (!fraction.empty() && fraction.back() == '0')
      fraction.pop_back();
  }
  return fraction.empty() ? integerPart : integerPart + "." + fraction;
}

int Clamp(int precision) {
  return std::clamp(precision, 1, 40);
}

}  // namespace

std::string FormatGeneral(double value, int precision, int minExponentDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return "0";
  precision = Clamp(precision);
  Decimal decimal = RoundSignificant(std::fabs(value), precision);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
    decimal.digits.pop_back();
  if (decimal.exponent > precision || decimal.exponent < -3) {
    std::string text = Sign(value) + decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
    int exponent = decimal.exponent - 1;
    return text + "E" + (exponent < 0 ? "-" : "") + ExponentDigits(exponent, minExponentDigits);
  }
  return Sign(value) + PlainNotation(decimal, -1);
}

std::string FormatExponent(double value, int precision, int minExponentDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = Clamp(precision);
  Decimal decimal;
  if (value == 0) {
    decimal = {std::string(precision, '0'), 1};
  } else {
    decimal = RoundSignificant(std::fabs(value), precision);
    decimal.digits.resize(precision, '0');
  }
  int exponent = decimal.exponent - 1;
  return Sign(value) + decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "E" +
         (exponent < 0 ? "-" : "+") + ExponentDigits(exponent, minExponentDigits);
}

std::string FormatFixed(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = Clamp(precision);
  decimals = std::clamp(decimals, 0, 40);
  double magnitude = std::fabs(value);
  if (magnitude == 0) return PlainNotation({}, decimals);
  if (RoundSignificant(magnitude, precision).exponent > precision)
    return FormatGeneral(value, precision, decimals);
  int place = std::max(-decimals, DecimalExponent(magnitude) - precision);
  Decimal decimal = RoundToPlace(magnitude, place);
  std::string text = PlainNotation(decimal, decimals);
  return decimal.digits.empty() ? text : Sign(value) + text;
}

std::string ValueText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || last != end) return std::nullopt;
  return value;
}

}  // namespace corvane
