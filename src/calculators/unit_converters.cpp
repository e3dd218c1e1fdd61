#include "calculators/unit_converters.h"

#include <numbers>

#include "common/number_format.h"
#include "common/text_encoding.h"
#include "document/number_test.h"
#include "shell/display_mode.h"

namespace corvane {
namespace {

constexpr const char* kHint = "Hint: Choose an option; enter values; then click the '=' sign";
constexpr const char* kParticleDensity = "Particle density (g/cm³)";
constexpr const char* kParticlePrefix = "Particle density: ";
constexpr const char* kNumberAndMass = "Unit Converter for Particle Number and Mass Concentrations";

const std::array<ConverterKind, 5> kKinds{{
    {Converter::Cm,
     "TU_CmForm",
     "MI_U_Cm",
     "Concentration in solid material",
     "Unit Converter for SVOC Concentration in Solids",
     "Material density (g/cm³)",
     "Density: ",
     false,
     "Hint: Choose an option; enter input value; then click the '=' sign",
     {{{"From  (ug/g) to (ug/m³) ", "Enter concentration in (ug/g):", "Concentration (ug/m³)"},
       {"From  (ug/m³) to (ug/g) ", "Enter concentration in (ug/m³):", "Concentration (ug/g)"}}}},
    {Converter::Kp,
     "TU_KpForm",
     "MI_U_Kp",
     "PM/air partition coefficient",
     "Unit Converter for Particle-Air Partition Coefficient",
     kParticleDensity,
     kParticlePrefix,
     false,
     kHint,
     {{{"From (m³/ug) to dimensionless", "Enter Kp' in (m³/ug):", "Kp (dimensionless)"},
       {"From dimensionless to (m³/ug)", "Enter Kp (dimensionless):", "Kp' (m³/ug)"}}}},
    {Converter::NN,
     "TU_NNForm",
     "MI_U_NN",
     "PM concentration in air",
     kNumberAndMass,
     kParticleDensity,
     kParticlePrefix,
     true,
     kHint,
     {{{"From mass concentration (ug/m³) to number concentratin (counts/m³)",
        "Enter mass concentration (ug/m³):", "Number concentration (counts/m³)"},
       {"From number concentration (counts/m³) to mass concentration(ug/m³)",
        "Enter number concentration (counts/m³):", "Mass concentration (ug/m³)"}}}},
    {Converter::LF,
     "TU_LFForm",
     "MI_U_LF",
     "Impermeable PM",
     "Unit converter for SVOC in impermeable particles",
     kParticleDensity,
     kParticlePrefix,
     true,
     kHint,
     {{{"From mass concentration (ug/g) to surface concentratin (ug/m²)",
        "Enter mass concentration (ug/g):", "Surface concentration (ug/m²)"},
       {"From surface concentration (ug/m²) to mass concentration(ug/g)",
        "Enter surface concentration (ug/m²):", "Mass concentration (ug/g)"}}}},
    {Converter::dust,
     "TU_dustForm",
     "MI_U_dust",
     "Dust loading vs number concentration",
     kNumberAndMass,
     kParticleDensity,
     kParticlePrefix,
     true,
     kHint,
     {{{"From dust loading (g/m²) to number concentration (counts/m²)",
        "Enter dust loading (g/m²):", "Number conc. (counts/m²)"},
       {"From number concentration (counts/m²) to dust loading (g/m²)",
        "Enter number conc. (counts/m²):", "Dust loading (g/m²)"}}}},
}};

constexpr int kPositive = kRequired | kNumber | kGreaterThanZero;
constexpr double kPi = std::numbers::pi;

}  // namespace

const ConverterKind& ConverterKindOf(Converter id) {
  return kKinds[static_cast<int>(id)];
}

double ConvertValue(Converter id, int option, double rho, double d, double x) {
  const double d3 = d * d * d;
  const bool forward = option == 0;
  switch (id) {
    case Converter::Cm:
      return forward ? rho * (x * 1e6) : x * 1e-6 / rho;
    case Converter::Kp:
      return forward ? x * 1e12 / rho : x * rho / 1e12;
    case Converter::NN:
      return forward ? x * 6e6 / kPi / rho / d3 : d3 * rho * x * kPi / 6e6;
    case Converter::LF:
      return forward ? x * d * rho / 6 : x * 6 / rho / d;
    case Converter::dust:
      return forward ? x * 6e12 / kPi / rho / d3 : d3 * rho * x * kPi / 6e12;
  }
  return 0;
}

ConversionOutcome Convert(Converter id, const ConverterFields& fields) {
  const ConverterKind& kind = ConverterKindOf(id);
  struct Field {
    const std::string* text;
    const char* prefix;
    const char* control;
  };
  const Field checked[] = {{&fields.Edit1, kind.densityPrefix, "Edit1"},
                           {kind.hasDiameter ? &fields.Edit2 : nullptr, kDiameterPrefix, "Edit2"},
                           {&fields.Edit_from, kInputPrefix, "Edit_from"}};
  ConversionOutcome outcome;
  for (const Field& field : checked) {
    if (!field.text) continue;
    if (Status status = InputCheck(*field.text, kPositive); !status.ok()) {
      outcome.check = {Status::Fault(field.prefix + status.text()),
                       {-1, -1, field.control, -1, -1}};
      return outcome;
    }
  }
  const double rho = *ParseNumber(Trim(fields.Edit1));
  const double d = kind.hasDiameter ? *ParseNumber(Trim(fields.Edit2)) : 0;
  const double x = *ParseNumber(Trim(fields.Edit_from));
  outcome.result = FormatExponent(ConvertValue(id, fields.option, rho, d, x), 4, 2);
  return outcome;
}

std::string ShownCaption(const char* caption, int displayMode) {
  std::string shown = caption;
  if (displayMode != kPlainDisplay) return shown;
  for (std::string before; shown != before;) {
    before = shown;
    shown = RemoveSuperscripts(shown);
  }
  return shown;
}

}  // namespace corvane
