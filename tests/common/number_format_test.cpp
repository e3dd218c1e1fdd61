#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

enum class Format { General, Exponent, Fixed };

struct FormatCase {
  Format format;
  double value;
  int precision;
  int third;  // minimum exponent digits, or decimals for the fixed format
  const char* expected;
};

std::string Apply(const FormatCase& c) {
  switch (c.format) {
    case Format::General:
      return FormatGeneral(c.value, c.precision, c.third);
    case Format::Exponent:
      return FormatExponent(c.value, c.precision, c.third);
    case Format::Fixed:
      return FormatFixed(c.value, c.precision, c.third);
  }
  return {};
}

constexpr auto G = Format::General;
constexpr auto E = Format::Exponent;
constexpr auto F = Format::Fixed;

// Every example the formats are defined by, then the rounding and edge cases.
const FormatCase kCases[] = {
    // General format.
    {G, 1e10, 5, 1, "1E10"},
    {G, 12345, 4, 2, "1.235E04"},  // an exact tie rounds away from zero
    {G, 0.00005, 4, 2, "5E-05"},
    {G, 0.0005, 4, 2, "0.0005"},
    {G, 1234, 4, 2, "1234"},
    {G, 2.5, 4, 2, "2.5"},
    {G, 1.5e-10, 4, 2, "1.5E-10"},
    {G, 5e-5, 4, 1, "5E-5"},
    {G, 0, 4, 2, "0"},
    {G, -12345, 4, 2, "-1.235E04"},
    {G, 100, 5, 1, "100"},
    {G, 1e5, 5, 1, "1E5"},
    {G, 0.0001, 4, 2, "0.0001"},
    {G, 0.125, 2, 2, "0.13"},      // exact tie
    {G, 25000, 1, 2, "3E04"},      // exact tie of an integer with trailing zeros
    {G, 0.1 + 0.2, 15, 2, "0.3"},  // the binary error lies beyond 15 digits
    {G, 2.675, 3, 2, "2.67"},      // 2.675 is stored just below the tie
    {G, 30, 3, 5, "30"},           // elapsed times of a batch
    {G, 5, 3, 5, "5"},
    {G, 1234.5, 3, 5, "1.23E00003"},
    {G, 8760, 6, 2, "8760"},
    {G, 0.002, 4, 3, "0.002"},  // slice thickness in mm
    {G, 1e-9 * 1000, 4, 3, "1E-006"},
    {G, 99999.5, 5, 3, "1E005"},  // rounding carries into a new digit
    // Exponent format.
    {E, 1.5e-10, 4, 2, "1.500E-10"},
    {E, 2, 4, 2, "2.000E+00"},
    {E, 123.456, 5, 2, "1.2346E+02"},
    {E, 0.00123456, 4, 2, "1.235E-03"},
    {E, 1.5, 4, 2, "1.500E+00"},
    {E, 1e12, 4, 2, "1.000E+12"},
    {E, 25000, 5, 2, "2.5000E+04"},
    {E, 0, 4, 2, "0.000E+00"},
    {E, -2.5e-7, 5, 2, "-2.5000E-07"},
    {E, -0.0, 4, 2, "0.000E+00"},  // negative zero (a flux of an inert sink) has no sign
    {E, 9.9996, 4, 2, "1.000E+01"},
    {E, 1e-300, 4, 2, "1.000E-300"},
    {E, 1.25, 2, 2, "1.3E+00"},  // exact tie
    // Fixed format.
    {F, 100, 7, 3, "100.000"},
    {F, 0, 7, 3, "0.000"},
    {F, 0.5, 6, 1, "0.5"},
    {F, 123.4567, 6, 1, "123.5"},
    {F, 0.0625, 7, 3, "0.063"},  // exact tie at the last decimal
    {F, 0.0004, 7, 3, "0.000"},
    {F, -0.0004, 7, 3, "0.000"},  // rounds to zero: no sign
    {F, 0.0006, 7, 3, "0.001"},
    {F, -1.5, 7, 3, "-1.500"},
    {F, -0.0, 7, 3, "0.000"},
    {F, 9.9996, 4, 3, "10.000"},
    {F, 123456.7, 6, 1, "123457.0"},    // six significant digits before the decimals
    {F, 1234567.8, 6, 1, "1.23457E6"},  // more digits than the precision: general format
    {F, 12345678, 7, 3, "1.234568E007"},
};

TEST(NumberFormat, ExamplesAndEdgeCases) {
  for (const FormatCase& c : kCases)
    EXPECT_EQ(Apply(c), c.expected)
        << "value " << c.value << ", precision " << c.precision << ", third argument " << c.third;
}

TEST(NumberFormat, NonFiniteValuesAreNamed) {
  EXPECT_EQ(FormatGeneral(std::nan(""), 4, 2), "NAN");
  EXPECT_EQ(FormatExponent(INFINITY, 4, 2), "INF");
  EXPECT_EQ(FormatFixed(-INFINITY, 7, 3), "-INF");
}

}  // namespace
}  // namespace corvane
