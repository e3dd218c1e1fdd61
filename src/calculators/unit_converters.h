#pragma once

#include <array>
#include <string>

#include "common/fault_location.h"

namespace corvane {

// The five unit converters of the Tools menu.
enum class Converter { Cm, Kp, NN, LF, dust };
inline constexpr std::array<Converter, 5> kConverters{Converter::Cm, Converter::Kp, Converter::NN,
                                                      Converter::LF, Converter::dust};

// One direction of conversion: the option text of RadioGroup1 and the captions
// of the input (Label_U1) and the result (Label_U2).
struct ConverterOption {
  const char* text;
  const char* inputCaption;
  const char* resultCaption;
};

// What is fixed about each converter, captions in display mode 0.
struct ConverterKind {
  Converter id;
  const char* formName;        // "TU_NNForm"
  const char* menuName;        // the main-menu item, "MI_U_NN"
  const char* menuText;        // "PM concentration in air"
  const char* caption;         // the window caption
  const char* densityCaption;  // the caption of Edit1
  const char* densityPrefix;   // the message prefix of Edit1
  bool hasDiameter;            // Edit2 "Particle diameter (um)" is present
  const char* hint;
  std::array<ConverterOption, 2> options;
};

inline constexpr const char* kDiameterCaption = "Particle diameter (um)";
inline constexpr const char* kDiameterPrefix = "Particle diameter: ";
inline constexpr const char* kInputPrefix = "Error in input: ";
inline constexpr const char* kInitialDensity = "1.0";

const ConverterKind& ConverterKindOf(Converter id);

// The fields of a converter as texts; `option` is 0 or 1.
struct ConverterFields {
  std::string Edit1 = kInitialDensity;  // density, g/cm3
  std::string Edit2;                    // diameter, um (only where present)
  std::string Edit_from;                // the input value
  int option = 0;
};

// The result of "=": on success the result text for Edit_to; otherwise the
// prefixed message with the field to focus ("Edit1", "Edit2", "Edit_from").
struct ConversionOutcome {
  CheckOutcome check;
  std::string result;
};

// Checks the fields in order (required, number, greater than zero), then
// converts and formats the result in the exponent format with four significant
// digits and at least two exponent digits ("1.910E+06").
ConversionOutcome Convert(Converter id, const ConverterFields& fields);

// The formula of an option: density rho (g/cm3), diameter d (um, ignored where
// there is none) and the input x.
double ConvertValue(Converter id, int option, double rho, double d, double x);

// A caption as shown in a display mode: in mode 1 superscript removal is
// repeated until no "²" or "³" remains (option texts of the particle converter
// hold two "³").
std::string ShownCaption(const char* caption, int displayMode);

}  // namespace corvane
