#pragma once

#include <string>
#include <vector>

#include "document/number_test.h"
#include "document/table_kinds.h"

namespace corvane {

// The rows of each component table by what they hold. Row 0 is the header
// (the column number, or a layer's internal ID), row 1 the component's name.
inline constexpr int kHeaderRow = 0;
inline constexpr int kNameRow = 1;

// The usual demands of the input-value check on a cell.
inline constexpr int kRequiredPositive = kRequired | kNumber | kGreaterThanZero;
inline constexpr int kRequiredNotNegative = kRequired | kNumber | kNotNegative;

// The text that stands in a cell that does not apply.
inline constexpr const char* kNotApplicableText = "n.a.";

// Grid_KD and Grid_SK1: one layer per column; the last row is not used.
struct LayerRows {
  enum : int {
    Id = kHeaderRow,
    Name,
    Area,
    Thickness,
    Partition,
    Diffusion,
    MassTransfer,
    Exposure,
    Removal,  // removal time, or the encapsulant's time of application
    FirstSlice,
    Count = FirstSlice + 10 + 1
  };
};
inline constexpr int kLayerSlices = 10;

// Grid_Src0: one empirical source per column.
struct Src0Rows {
  enum : int { Name = kNameRow, Type, FirstParameter, Count = FirstParameter + 3 };
};

// The rule of an empirical source's second parameter beside the row's own.
enum class SecondParameter {
  Plain,
  ShutOff,    // a shut-off time, or "n.a." for a source that never shuts off
  AtMostOne,  // a penetration factor: at most 1
};

// What the type row of an empirical source means: type n is entry n - 1, its
// model and its three parameters with units. The editor offers types 1 to 5;
// the sixth only comes from model files.
struct SourceType {
  const char* name;
  const char* parameters[3];
  SecondParameter second = SecondParameter::Plain;
};
const std::vector<SourceType>& SourceTypes();

// Grid_SK2: one Langmuir or Freundlich surface sink per column.
struct SinkRows {
  enum : int { Name = kNameRow, Model, Area, Adsorption, Desorption, Initial, Alpha, Beta, Count };
};

// Grid_dust1: settled dust, type I.
struct Dust1Rows {
  enum : int {
    Name = kNameRow,
    Diameter,
    Partition,
    Diffusion,
    MassTransfer,
    Initial,
    Density,
    Number,
    Count
  };
};

// Grid_dust2: settled dust, type II.
struct Dust2Rows {
  enum : int {
    Name = kNameRow,
    Model,
    Diameter,
    Adsorption,
    Desorption,
    Initial,
    Density,
    Number,
    Alpha,
    Beta,
    Count
  };
};

// Grid_APM1: airborne particles, type I.
struct APM1Rows {
  enum : int {
    Name = kNameRow,
    Release,
    Diameter,
    NumberConcentration,
    Initial,
    Partition,
    Diffusion,
    Density,
    MassTransfer,
    Deposition,
    PulseTime,
    Count
  };
};

// Grid_APM2: airborne particles, type II.
struct APM2Rows {
  enum : int {
    Name = kNameRow,
    Model,
    Release,
    Diameter,
    NumberConcentration,
    Initial,
    Adsorption,
    Desorption,
    Density,
    Deposition,
    PulseTime,
    Alpha,
    Beta,
    Count
  };
};

// Grid_APM3: airborne particles, type III.
struct APM3Rows {
  enum : int {
    Name = kNameRow,
    Release,
    Diameter,
    CoreDiameter,
    NumberConcentration,
    Initial,
    Partition,
    Diffusion,
    FilmDensity,
    CoreDensity,
    MassTransfer,
    Deposition,
    PulseTime,
    Count
  };
};

// The entries of the list rows, as the table stores them.
inline constexpr const char* kLangmuirModel = "Langmuir";
inline constexpr const char* kFreundlichModel = "Freundlich";
inline constexpr const char* kConstantRelease = "Constant";
inline constexpr const char* kPulseRelease = "Pulse";

// Whether a stored text picks an entry of a list: by its first character
// ("C" for "Constant"), as the compiler and the editors read list cells, so
// that a file that holds "C", "P", "L" or "F" means what its letter says.
bool Picks(const std::string& stored, const std::string& entry);

// A row that holds an entry of a list: the entries in the order its editor
// offers them.
struct RowList {
  std::vector<std::string> entries;
};

// What "n.a." means where it may stand in a row.
enum class NotApplicable {
  Never,           // the row always holds a value
  MeansNone,       // no removal, no shut-off, or a parameter the model does not use
  FreundlichOnly,  // applies only to the Freundlich model; "n.a." otherwise
  PulseOnly,       // applies only to a pulse release; "n.a." for a constant one
};

// One row of a component table: what it holds, its unit ("" for none), the
// input-value check its editor gives it (0 for a name, a list or a header),
// what "n.a." means there, whether its value must stay below one (a diffusion
// coefficient, in m²/h), and for a list row its entries.
struct RowDescription {
  int row;
  const char* content;
  const char* unit;
  int demands;
  NotApplicable notApplicable = NotApplicable::Never;
  bool belowOne = false;
  RowList list = {};

  bool isList() const { return !list.entries.empty(); }
};

// The list entry a row needs picked in its column to apply ("Freundlich",
// "Pulse"); nullptr for a row that always applies.
const char* EntryNeeded(const RowDescription& row);

// A rule between two rows of a column: the value in `row` must be smaller than
// the value in `largerRow`; `message` says so when it is not.
struct SmallerThan {
  int row;
  int largerRow;
  const char* message;
};

// One description per component table: every row, row 0 first, and the rules
// between rows, checked after every row's own rules.
struct TableDescription {
  std::vector<RowDescription> rows;
  std::vector<SmallerThan> smallerThan = {};
};

const TableDescription& DescriptionOf(TableId id);

// Every row of a table, row 0 first.
const std::vector<RowDescription>& RowsOf(TableId id);

// The row of a table whose list holds `entry`; -1 when none does.
int ListRowHolding(TableId id, const std::string& entry);

}  // namespace corvane
