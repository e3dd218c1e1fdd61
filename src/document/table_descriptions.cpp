/*
 * Describes the rows of each component table: a row's number, label, unit, the input demands the
 * checks apply, a fixed list for choice rows and the case in which a row does not apply.
 * DescriptionOf builds the nine descriptions once, on its first call, and indexes them by TableId.
 * Two of them reuse the same layer rows, and only the liquid-film table adds a rule across rows.
 * SourceTypes likewise builds the empirical source models once. Picks, EntryNeeded and
 * ListRowHolding read these descriptions.
 */
#include "document/table_descriptions.h"

namespace corvane {
namespace {

// A name is required but not tested as a number.
constexpr int kName = kRequired;
constexpr NotApplicable kNone = NotApplicable::MeansNone;
constexpr NotApplicable kFreundlichOnly = NotApplicable::FreundlichOnly;
constexpr NotApplicable kPulseOnly = NotApplicable::PulseOnly;

std::vector<std::string> SorptionModels() {
  // Picks matches a stored text to one of these entries by its first character alone.
  return {kLangmuirModel, kFreundlichModel};
}
std::vector<std::string> ReleaseModes() {
  return {kConstantRelease, kPulseRelease};
}

RowDescription BelowOne(RowDescription row) {
  // Every diffusion-coefficient row below is given this flag, and no other row is.
  row.belowOne = true;
  return row;
}

RowDescription List(RowDescription row, std::vector<std::string> entries) {
  // ListRowHolding finds this row by any of these entries.
  row.list = {std::move(entries)};
  return row;
}

std::vector<RowDescription> Layers() {
  // These rows serve both diffusional-layer descriptions. Row 0 holds the layer IDs and has no
  // demand, and the exposure row has no demand either.
  std::vector<RowDescription> rows{
      {LayerRows::Id, "internal ID", "", 0},
      {LayerRows::Name, "name", "", kName},
      {LayerRows::Area, "area", "m²", kRequiredPositive},
      {LayerRows::Thickness, "thickness", "m", kRequiredPositive},
      {LayerRows::Partition, "solid/air partition coefficient", "", kRequiredPositive},
      BelowOne(
          {LayerRows::Diffusion, "solid-phase diffusion coefficient", "m²/h", kRequiredPositive}),
      {LayerRows::MassTransfer, "gas-phase mass-transfer coefficient", "m/h", kRequiredPositive},
      {LayerRows::Exposure, "side(s) exposed to air", "", 0},
      {LayerRows::Removal, "removal time", "h", kRequiredNotNegative, kNone},
  };
  // Each slice gets its own initial-concentration row, from FirstSlice on, and each may be zero
  // but not negative.
  for (int slice = 0; slice < kLayerSlices; ++slice)
    rows.push_back({LayerRows::FirstSlice + slice, "initial concentration of a slice", "ug/m³",
                    kRequiredNotNegative});
  // The last row, Count - 1, gets a description with no demand.
  rows.push_back({LayerRows::Count - 1, "not used", "", 0});
  return rows;
}

std::vector<RowDescription> Src0() {
  // The parameters mean different things for each source type, which SourceTypes names, so they
  // get generic labels here; the second and third carry kNone.
  return {
      {kHeaderRow, "column number", "", 0},
      {Src0Rows::Name, "name", "", kName},
      {Src0Rows::Type, "source type", "", 0},
      {Src0Rows::FirstParameter, "first parameter", "", kRequiredPositive},
      {Src0Rows::FirstParameter + 1, "second parameter", "", kRequiredPositive, kNone},
      {Src0Rows::FirstParameter + 2, "third parameter", "", kRequiredPositive, kNone},
  };
}

std::vector<RowDescription> Sinks() {
  // Alpha and Beta carry kFreundlichOnly. The desorption constant and the initial concentration
  // may be zero, while the area and the adsorption constant must be positive.
  return {
      {kHeaderRow, "column number", "", 0},
      {SinkRows::Name, "name", "", kName},
      List({SinkRows::Model, "sink type (Langmuir or Freundlich)", "", 0}, SorptionModels()),
      {SinkRows::Area, "surface area", "m²", kRequiredPositive},
      {SinkRows::Adsorption, "adsorption rate constant ka or fa", "m/h", kRequiredPositive},
      {SinkRows::Desorption, "desorption rate constant kd or fd", "1/h", kRequiredNotNegative},
      {SinkRows::Initial, "initial concentration on the surface", "ug/m²", kRequiredNotNegative},
      {SinkRows::Alpha, "Freundlich alpha", "", kRequiredPositive, kFreundlichOnly},
      {SinkRows::Beta, "Freundlich beta", "", kRequiredNotNegative, kFreundlichOnly},
  };
}

std::vector<RowDescription> Dust1() {
  // The initial concentration and the number of particles may be zero, while the diameter, density
  // and coefficients must be positive.
  return {
      {kHeaderRow, "column number", "", 0},
      {Dust1Rows::Name, "name", "", kName},
      {Dust1Rows::Diameter, "dust particle diameter", "um", kRequiredPositive},
      {Dust1Rows::Partition, "particle/air partition coefficient", "", kRequiredPositive},
      BelowOne({Dust1Rows::Diffusion, "particle-phase diffusion coefficient", "m²/h",
                kRequiredPositive}),
      {Dust1Rows::MassTransfer, "gas-phase mass-transfer coefficient", "m/h", kRequiredPositive},
      {Dust1Rows::Initial, "initial concentration in dust", "ug/g", kRequiredNotNegative},
      {Dust1Rows::Density, "dust density", "g/cm³", kRequiredPositive},
      {Dust1Rows::Number, "number of dust particles", "", kRequiredNotNegative},
  };
}

std::vector<RowDescription> Dust2() {
  // This table has both a model choice and Freundlich-only rows, which EntryNeeded ties to
  // kFreundlichModel.
  return {
      {kHeaderRow, "column number", "", 0},
      {Dust2Rows::Name, "name", "", kName},
      List({Dust2Rows::Model, "sorption model (Langmuir or Freundlich)", "", 0}, SorptionModels()),
      {Dust2Rows::Diameter, "dust particle diameter", "um", kRequiredPositive},
      {Dust2Rows::Adsorption, "adsorption rate constant ka or fa", "m/h", kRequiredPositive},
      {Dust2Rows::Desorption, "desorption rate constant kd or fd", "1/h", kRequiredNotNegative},
      {Dust2Rows::Initial, "initial concentration in dust", "ug/g", kRequiredNotNegative},
      {Dust2Rows::Density, "dust density", "g/cm³", kRequiredPositive},
      {Dust2Rows::Number, "number of dust particles", "", kRequiredNotNegative},
      {Dust2Rows::Alpha, "Freundlich alpha", "", kRequiredPositive, kFreundlichOnly},
      {Dust2Rows::Beta, "Freundlich beta", "", kRequiredNotNegative, kFreundlichOnly},
  };
}

std::vector<RowDescription> APM1() {
  // Only the pulse-release time depends on a choice; it carries kPulseOnly, which EntryNeeded ties
  // to kPulseRelease.
  return {
      {kHeaderRow, "column number", "", 0},
      {APM1Rows::Name, "name", "", kName},
      List({APM1Rows::Release, "release mode (Constant or Pulse)", "", 0}, ReleaseModes()),
      {APM1Rows::Diameter, "particle diameter", "um", kRequiredPositive},
      {APM1Rows::NumberConcentration, "number concentration", "#/m³", kRequiredPositive},
      {APM1Rows::Initial, "initial SVOC content", "ug/g", kRequiredNotNegative},
      {APM1Rows::Partition, "particle/air partition coefficient", "", kRequiredPositive},
      BelowOne(
          {APM1Rows::Diffusion, "particle-phase diffusion coefficient", "m²/h", kRequiredPositive}),
      {APM1Rows::Density, "particle density", "g/cm³", kRequiredPositive},
      {APM1Rows::MassTransfer, "gas-phase mass-transfer coefficient", "m/h", kRequiredPositive},
      {APM1Rows::Deposition, "deposition rate constant", "1/h", kRequiredPositive},
      {APM1Rows::PulseTime, "pulse-release time", "h", kRequiredNotNegative, kPulseOnly},
  };
}

std::vector<RowDescription> APM2() {
  // This table has two choice rows, the sorption model and the release mode, and rows tied to each
  // choice: the pulse time to the release mode, Alpha and Beta to the model.
  return {
      {kHeaderRow, "column number", "", 0},
      {APM2Rows::Name, "name", "", kName},
      List({APM2Rows::Model, "sorption model (Langmuir or Freundlich)", "", 0}, SorptionModels()),
      List({APM2Rows::Release, "release mode (Constant or Pulse)", "", 0}, ReleaseModes()),
      {APM2Rows::Diameter, "particle diameter", "um", kRequiredPositive},
      {APM2Rows::NumberConcentration, "number concentration", "#/m³", kRequiredPositive},
      {APM2Rows::Initial, "initial SVOC content", "ug/g", kRequiredNotNegative},
      {APM2Rows::Adsorption, "adsorption rate constant ka or fa", "m/h", kRequiredPositive},
      {APM2Rows::Desorption, "desorption rate constant kd or fd", "1/h", kRequiredNotNegative},
      {APM2Rows::Density, "particle density", "g/cm³", kRequiredPositive},
      {APM2Rows::Deposition, "deposition rate constant", "1/h", kRequiredPositive},
      {APM2Rows::PulseTime, "pulse-release time", "h", kRequiredNotNegative, kPulseOnly},
      {APM2Rows::Alpha, "Freundlich alpha", "", kRequiredPositive, kFreundlichOnly},
      {APM2Rows::Beta, "Freundlich beta", "", kRequiredPositive, kFreundlichOnly},
  };
}

std::vector<RowDescription> APM3() {
  // The core diameter may be zero, while the particle diameter must be positive;
  // kCoreInsideParticle adds that the core must be smaller.
  return {
      {kHeaderRow, "column number", "", 0},
      {APM3Rows::Name, "name", "", kName},
      List({APM3Rows::Release, "release mode (Constant or Pulse)", "", 0}, ReleaseModes()),
      {APM3Rows::Diameter, "particle diameter", "um", kRequiredPositive},
      {APM3Rows::CoreDiameter, "core diameter", "um", kRequiredNotNegative},
      {APM3Rows::NumberConcentration, "number concentration", "#/m³", kRequiredPositive},
      {APM3Rows::Initial, "initial SVOC content", "ug/g", kRequiredNotNegative},
      {APM3Rows::Partition, "liquid/air partition coefficient", "", kRequiredPositive},
      BelowOne(
          {APM3Rows::Diffusion, "liquid-phase diffusion coefficient", "m²/h", kRequiredPositive}),
      {APM3Rows::FilmDensity, "density of the liquid film", "g/cm³", kRequiredPositive},
      {APM3Rows::CoreDensity, "density of the solid core", "g/cm³", kRequiredPositive},
      {APM3Rows::MassTransfer, "gas-phase mass-transfer coefficient", "m/h", kRequiredPositive},
      {APM3Rows::Deposition, "deposition rate constant", "1/h", kRequiredPositive},
      {APM3Rows::PulseTime, "pulse-release time", "h", kRequiredNotNegative, kPulseOnly},
  };
}

// Every empirical model with its three parameters, as the table holds them.
std::vector<SourceType> MakeSourceTypes() {
  // Each entry holds a name, three parameter labels and, for three of them, a rule on the second
  // parameter: at most one for the ambient-air penetration factor, and a shut-off time for the two
  // constant sources. "n.a." labels a parameter the type leaves unused.
  return {
      {"Ambient air",
       {"ambient concentration (ug/m³)", "penetration factor (-), at most 1", "n.a."},
       SecondParameter::AtMostOne},
      {"Constant source (rate)",
       {"emission rate (ug/h)", "shut-off time (h) or n.a.", "n.a."},
       SecondParameter::ShutOff},
      {"Constant source (concentration)",
       {"concentration (ug/m³)", "shut-off time (h) or n.a.", "n.a."},
       SecondParameter::ShutOff},
      {"First-order decay",
       {"initial emission rate (ug/h)", "first-order rate constant (1/h)", "n.a."}},
      {"Power law", {"constant a", "constant b", "n.a."}},
      {"Evaporation from liquid pool",
       {"pool area (m²)", "gas-phase mass-transfer coefficient (m/h)",
        "saturation concentration (ug/m³)"}},
  };
}

// The film is what takes the compound up: a core as large as its particle
// leaves no film, whose concentration is then a division by zero, and a larger
// one is no particle at all.
constexpr SmallerThan kCoreInsideParticle{
    APM3Rows::CoreDiameter, APM3Rows::Diameter,
    "The diameter of the solid core must be smaller than the diameter of the particle"};

}  // namespace

bool Picks(const std::string& stored, const std::string& entry) {
  // Empty text on either side never matches; otherwise only the first characters are compared, so
  // "Fx" and "F" pick the same entry as any entry starting with 'F'.
  return !stored.empty() && !entry.empty() && stored[0] == entry[0];
}

const char* EntryNeeded(const RowDescription& row) {
  // Maps a row's NotApplicable case to the entry it depends on: Freundlich-only rows to
  // kFreundlichModel and pulse-only rows to kPulseRelease; every other case, kNone included, gives
  // nullptr.
  switch (row.notApplicable) {
    case NotApplicable::FreundlichOnly:
      return kFreundlichModel;
    case NotApplicable::PulseOnly:
      return kPulseRelease;
    default:
      return nullptr;
  }
}

const std::vector<SourceType>& SourceTypes() {
  // Built once on the first call, and the returned reference stays valid for the rest of the run.
  static const std::vector<SourceType> types = MakeSourceTypes();
  return types;
}

const TableDescription& DescriptionOf(TableId id) {
  // Built once on the first call, in the order in which ModelDocument builds its tables: the layer
  // rows for KD and SK1, then Src0, the sink, dust and airborne-particle tables; only APM3 gets a
  // rule across rows.
  static const std::array<TableDescription, kTableCount> tables{{
      {Layers()},
      {Src0()},
      {Layers()},
      {Sinks()},
      {Dust1()},
      {Dust2()},
      {APM1()},
      {APM2()},
      {APM3(), {kCoreInsideParticle}},
  }};
  return tables[static_cast<int>(id)];
}

const std::vector<RowDescription>& RowsOf(TableId id) {
  return DescriptionOf(id).rows;
}

int ListRowHolding(TableId id, const std::string& entry) {
  // Rows are searched in row order and entries are compared exactly, unlike in Picks; the first
  // row listing the entry wins, and a table without list rows, such as Src0, always gives -1.
  for (const RowDescription& row : RowsOf(id))
    for (const std::string& listed : row.list.entries)
      if (listed == entry) return row.row;
  return -1;
}

}  // namespace corvane
