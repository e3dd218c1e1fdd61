// The five unit converters: worked values, round trips and every
// input error with its message and field.
#include "calculators/unit_converters.h"

#include <gtest/gtest.h>

#include <string>

#include "document/number_test.h"
#include "shell/display_mode.h"

namespace corvane {
namespace {

// Each converter form maps onto these four fields: density goes to Edit1, diameter to Edit2 and
// the value to convert to Edit_from. Option 0 or 1 picks the direction. The Cm and Kp cases pass
// an empty diameter.
ConverterFields Fields(const std::string& density, const std::string& diameter,
                       const std::string& input, int option = 0) {
  ConverterFields fields;
  fields.Edit1 = density;
  fields.Edit2 = diameter;
  fields.Edit_from = input;
  fields.option = option;
  return fields;
}

// A failed check is recorded as a non-fatal expectation and the empty result is still returned, so
// the caller's comparison fails as well and shows which case it was.
std::string Result(Converter id, const ConverterFields& fields) {
  ConversionOutcome outcome = Convert(id, fields);
  EXPECT_TRUE(outcome.check.ok()) << outcome.check.status.text();
  return outcome.result;
}

// Option 0 converts one way and option 1 the other, with four significant digits in E notation.
// The NN and dust values fit input × 6/(π·density·diameter³), scaled by 1e6 and 1e12 respectively.
// For example, 10 × 6/(π·1.5·8) × 1e6 ≈ 1.592E+06, and 0.5 × 6/(π·2·1000) × 1e12 ≈ 4.775E+08.
TEST(UnitConverters, ConversionsInBothDirections) {
  struct Case {
    Converter id;
    int option;
    const char *density, *diameter, *input, *result;
  } cases[] = {
      {Converter::NN, 0, "1", "1", "1", "1.910E+06"},
      {Converter::NN, 1, "1", "1", "1.910E+06", "1.000E+00"},
      {Converter::dust, 0, "1", "1", "1", "1.910E+12"},
      {Converter::dust, 1, "1", "1", "1.910E+12", "1.000E+00"},
      {Converter::LF, 0, "1", "6", "1", "1.000E+00"},
      {Converter::LF, 1, "1", "6", "1", "1.000E+00"},
      {Converter::Cm, 0, "1", "", "1", "1.000E+06"},
      {Converter::Cm, 1, "1", "", "1.000E+06", "1.000E+00"},
      {Converter::Kp, 0, "1", "", "1", "1.000E+12"},
      {Converter::Kp, 0, "2", "", "1", "5.000E+11"},
      {Converter::Kp, 1, "2", "", "5E11", "1.000E+00"},
      // The density multiplies, the diameter's cube divides.
      {Converter::Cm, 0, "2.5", "", "3", "7.500E+06"},
      {Converter::Cm, 1, "2.5", "", "7.5E6", "3.000E+00"},
      {Converter::NN, 0, "1.5", "2", "10", "1.592E+06"},
      {Converter::NN, 1, "1.5", "2", "1e5", "6.283E-01"},
      {Converter::LF, 0, "2", "3", "4", "4.000E+00"},
      {Converter::LF, 1, "2", "3", "4", "4.000E+00"},
      {Converter::dust, 0, "2", "10", "0.5", "4.775E+08"},
      {Converter::dust, 1, "2", "10", "1e9", "1.047E+00"},
      // Trimmed inputs convert.
      {Converter::Kp, 1, " 1 ", "", " 1e12", "1.000E+00"},
  };
  // On a mismatch, the message names the form, the option and the input so the failing case can be
  // found.
  for (const Case& c : cases)
    EXPECT_EQ(Result(c.id, Fields(c.density, c.diameter, c.input, c.option)), c.result)
        << ConverterKindOf(c.id).formName << " option " << c.option << " input " << c.input;
}

// Every value is converted and then fed back through the opposite option. The product covers every
// converter, density, diameter and input, which is 5 × 3 × 3 × 6 × 2 = 540 round trips.
TEST(UnitConverters, RoundTripsWithinRounding) {
  // The inputs range from 1e-11 to about 1e16, so the four-digit formatting is tested at both
  // extremes of the exponent.
  const char* inputs[] = {"1", "3.7", "0.00042", "123456", "9.99E-12", "7.5E15"};
  const char* densities[] = {"0.8", "1.0", "2.65"};
  const char* diameters[] = {"0.01", "1", "7.3"};
  for (Converter id : kConverters)
    for (const char* density : densities)
      for (const char* diameter : diameters)
        for (const char* input : inputs)
          for (int option : {0, 1}) {
            // The formatted result text, not a double, is the input to the return trip, so the
            // rounding of the displayed value is part of what is checked.
            std::string there = Result(id, Fields(density, diameter, input, option));
            // 1 - option turns 0 into 1 and 1 into 0, reversing the direction of the first
            // conversion.
            std::string back = Result(id, Fields(density, diameter, there, 1 - option));
            // The dereference relies on every entry of inputs being a valid number.
            double x = *ParseNumber(input);
            // Two roundings to four significant digits: at most 5e-4 each.
            EXPECT_NEAR(*ParseNumber(back) / x, 1.0, 1.0e-3)
                << ConverterKindOf(id).formName << " " << density << " " << diameter << " " << input
                << " -> " << there << " -> " << back;
          }
}

// Each case passes option 0 and expects a status message with its field prefix, the name of the
// control to focus, and an empty result.
TEST(UnitConverters, EveryInputErrorWithItsMessageAndField) {
  struct Case {
    Converter id;
    const char *density, *diameter, *input, *message, *control;
  } cases[] = {
      {Converter::NN, "", "1", "1", "Particle density: Missing input value", "Edit1"},
      {Converter::NN, "  ", "1", "1", "Particle density: Missing input value", "Edit1"},
      {Converter::NN, "abc", "1", "1", "Particle density: \"abc\" is not a number", "Edit1"},
      {Converter::NN, "1,5", "1", "1", "Particle density: \"1,5\" is not a number", "Edit1"},
      {Converter::NN, "0", "1", "1", "Particle density: Input value must be greater than zero",
       "Edit1"},
      {Converter::NN, "-1", "1", "1", "Particle density: Input value must be greater than zero",
       "Edit1"},
      {Converter::NN, "1", "", "1", "Particle diameter: Missing input value", "Edit2"},
      {Converter::NN, "1", "d", "1", "Particle diameter: \"d\" is not a number", "Edit2"},
      {Converter::NN, "1", "0", "1", "Particle diameter: Input value must be greater than zero",
       "Edit2"},
      {Converter::NN, "1", "1", "", "Error in input: Missing input value", "Edit_from"},
      {Converter::NN, "1", "1", "1 000", "Error in input: \"1 000\" is not a number", "Edit_from"},
      {Converter::NN, "1", "1", "0", "Error in input: Input value must be greater than zero",
       "Edit_from"},
      {Converter::NN, "1", "1", "-1", "Error in input: Input value must be greater than zero",
       "Edit_from"},
      // Density first, then diameter, then the input.
      {Converter::NN, "", "", "", "Particle density: Missing input value", "Edit1"},
      {Converter::NN, "1", "", "", "Particle diameter: Missing input value", "Edit2"},
      {Converter::LF, "1", "-3", "x", "Particle diameter: Input value must be greater than zero",
       "Edit2"},
      {Converter::dust, "1", "1e400", "1", "Particle diameter: \"1e400\" is not a number", "Edit2"},
      {Converter::dust, "1", "1", "0", "Error in input: Input value must be greater than zero",
       "Edit_from"},
      // The concentration converter's own prefix; it has no diameter to check.
      {Converter::Cm, "", "", "1", "Density: Missing input value", "Edit1"},
      {Converter::Cm, "0", "", "1", "Density: Input value must be greater than zero", "Edit1"},
      {Converter::Cm, "1", "", "", "Error in input: Missing input value", "Edit_from"},
      {Converter::Kp, "-2", "", "1", "Particle density: Input value must be greater than zero",
       "Edit1"},
      {Converter::Kp, "1", "", "one", "Error in input: \"one\" is not a number", "Edit_from"},
  };
  // All failures take the same path: the message, the control and the empty result are checked
  // together.
  for (const Case& c : cases) {
    ConversionOutcome outcome = Convert(c.id, Fields(c.density, c.diameter, c.input));
    EXPECT_EQ(outcome.check.status.text(), c.message) << ConverterKindOf(c.id).formName;
    EXPECT_EQ(outcome.check.location.control, c.control) << c.message;
    // When the check fails, no partial conversion text is left in the result.
    EXPECT_EQ(outcome.result, "");
  }
}

// Cm and Kp never look at Edit2, so an unparsable or negative diameter still converts. The results
// are the same as with no diameter: 1 × 1e6 and 1e12 / 1.
TEST(UnitConverters, ConvertersWithoutADiameterIgnoreIt) {
  EXPECT_EQ(Result(Converter::Cm, Fields("1", "not a number", "1")), "1.000E+06");
  EXPECT_EQ(Result(Converter::Kp, Fields("1", "-1", "1")), "1.000E+12");
}

// The NN and dust forms share one caption. Captions are stored with superscript characters and are
// rewritten only for plain display.
TEST(UnitConverters, CaptionsOfTheFiveAndTheirSuperscripts) {
  const ConverterKind& nn = ConverterKindOf(Converter::NN);
  EXPECT_STREQ(nn.caption, "Unit Converter for Particle Number and Mass Concentrations");
  EXPECT_STREQ(ConverterKindOf(Converter::dust).caption, nn.caption);
  EXPECT_STREQ(ConverterKindOf(Converter::Cm).densityCaption, "Material density (g/cm³)");
  EXPECT_STREQ(ConverterKindOf(Converter::LF).options[1].inputCaption,
               "Enter surface concentration (ug/m²):");
  // In plain display the superscript ³ becomes an ordinary 3, while superscript display returns
  // the stored text unchanged.
  EXPECT_EQ(ShownCaption(nn.options[0].text, kPlainDisplay),
            "From mass concentration (ug/m3) to number concentratin (counts/m3)");
  EXPECT_EQ(ShownCaption(nn.options[0].text, kSuperscriptDisplay), nn.options[0].text);
  // For every converter, the kind looked up by id carries the same id back. Only NN, LF and dust
  // are marked as having a diameter, which matches the behaviour tested in
  // ConvertersWithoutADiameterIgnoreIt.
  for (Converter id : kConverters) {
    const ConverterKind& kind = ConverterKindOf(id);
    EXPECT_EQ(kind.id, id);
    EXPECT_EQ(kind.hasDiameter,
              id == Converter::NN || id == Converter::LF || id == Converter::dust);
    // Seven strings are checked per converter: the density caption, plus the option text, input
    // caption and result caption for both options.
    for (const char* caption :
         {kind.densityCaption, kind.options[0].text, kind.options[0].inputCaption,
          kind.options[0].resultCaption, kind.options[1].text, kind.options[1].inputCaption,
          kind.options[1].resultCaption}) {
      // Whatever a caption contains, its plain-display form must have no ² or ³ left in it.
      std::string shown = ShownCaption(caption, kPlainDisplay);
      EXPECT_EQ(shown.find("²"), std::string::npos) << caption;
      EXPECT_EQ(shown.find("³"), std::string::npos) << caption;
    }
  }
}

}  // namespace
}  // namespace corvane
