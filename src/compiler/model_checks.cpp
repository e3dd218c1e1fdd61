/*
 * Validates a model document before a compile and returns the first fault, located by page,
 * sub-page, control and cell so the window can point at it. CheckModel runs a fixed list of
 * read-only checks, each giving an empty passing outcome or a fault. Component limits are counted
 * from row-0 header marks, and RoomForColumns reuses the same limit table for editors that add
 * columns. In component tables, row 0 holds headers and column 0 row labels, so data columns run
 * from 1 to c_avail - 1.
 */
#include "compiler/model_checks.h"

#include <cmath>
#include <functional>

#include "common/text_encoding.h"
#include "compiler/model_records.h"
#include "document/duplicate_names.h"
#include "document/layer_ids.h"
#include "document/number_test.h"
#include "document/table_operations.h"
#include "editors/column_checks.h"
#include "editors/output_options.h"

namespace corvane {
namespace {

constexpr int kBuildingPage = 0;
constexpr int kConditionsPage = 5;

// Column 0 is skipped, so only data columns 1 to c_avail - 1 are counted.
int CountColumns(const ComponentTable& table, std::string_view headerMark) {
  int count = 0;
  for (int column = 1; column < table.c_avail; ++column)
    if (HeaderContains(table, column, headerMark)) ++count;
  return count;
}

struct Limit {
  TableId table;
  const char* headerMark;  // counted columns carry this in row 0; empty: every column
  int limit;
  const char* name;
};

// KD and SK1 appear twice: single layers are counted by the "S" mark and double layers by "/top",
// so each pair counts once through its top layer.
constexpr Limit kLimits[] = {
    {TableId::KD, "S", 10, "single-layer diffusional sources"},
    {TableId::KD, "/top", 3, "double-layer diffusional sources"},
    {TableId::Src0, "", 10, "non-diffusional sources"},
    {TableId::SK1, "S", 10, "single-layer diffusional sinks"},
    {TableId::SK1, "/top", 3, "double-layer diffusional sinks"},
    {TableId::SK2, "", 10, "surface sinks"},
    {TableId::dust1, "", 10, "type I dust"},
    {TableId::dust2, "", 10, "type II dust"},
    {TableId::APM1, "", 10, "type I airborne PM"},
    {TableId::APM2, "", 10, "type II airborne PM"},
    {TableId::APM3, "", 10, "type III airborne PM"},
};

std::string LimitMessage(const Limit& limit) {
  return "The number of " + std::string(limit.name) + " cannot exceed " +
         std::to_string(limit.limit) + ".";
}

CheckOutcome CheckLimits(const ModelDocument& document) {
  for (const Limit& limit : kLimits) {
    const ComponentTable& table = document.table(limit.table);
    int count = CountColumns(table, limit.headerMark);
    if (count > limit.limit)
      return {Status::Fault(LimitMessage(limit)),
              {table.kind().page, table.kind().subPage, "", -1, -1}};
  }
  return {};
}

// Tables are checked in document order, and the first duplicate fault is returned as
// CheckDuplicateNames gives it.
CheckOutcome CheckNames(const ModelDocument& document) {
  for (const ComponentTable& table : document.tables)
    if (CheckOutcome outcome = CheckDuplicateNames(table); !outcome.ok()) return outcome;
  return {};
}

// Puts the field's name before the input check's text and locates the fault at the page's control,
// with no sub-page or cell.
CheckOutcome FieldFault(const std::string& prefix, const Status& status, int page,
                        const char* control) {
  return {Status::Fault(prefix + status.text()), {page, -1, control, -1, -1}};
}

CheckOutcome CheckVentilationTable(const ModelDocument& document) {
  const StringGrid& grid = document.Grid_NN;
  // Data rows are 1 to rows; an empty table is reported at column 0, row 1.
  int rows = FilledRowCount(grid);
  if (rows == 0)
    return {Status::Fault("You have selected variable ventilation rate but did not enter values"),
            {kBuildingPage, -1, "Grid_NN", 0, 1}};
  struct ColumnRule {
    int demands;
    const char* prefix;
  };
  const ColumnRule rules[] = {
      {kRequired | kNumber | kNotNegative, "Variable ventilation rate start time: "},
      {kRequired | kNumber | kGreaterThanZero, "Variable ventilation rate end time: "},
      {kRequired | kNumber | kNotNegative, "Variable ventilation rate: "},
  };
  // Column by column, so a bad start time in any row is reported before any end time, at that
  // cell.
  for (int column = 0; column < 3; ++column)
    for (int row = 1; row <= rows; ++row)
      if (Status status = InputCheck(grid.cell(column, row), rules[column].demands); !status.ok())
        return {Status::Fault(rules[column].prefix + status.text()),
                {kBuildingPage, -1, "Grid_NN", column, row}};
  for (int row = 1; row <= rows; ++row) {
    // Every cell passed the number check above, so both parses hold values here.
    double start = *ParseNumber(Trim(grid.cell(0, row)));
    double end = *ParseNumber(Trim(grid.cell(1, row)));
    // Written as !(end > start) so that equal times fail too: start 2 with end 2 is a fault,
    // marked on the end-time cell.
    if (!(end > start))
      return {Status::Fault("Error in \"Ventilation rate changes\" table:\r"
                            "'End time' must be greater than 'start time'"),
              {kBuildingPage, -1, "Grid_NN", 1, row}};
  }
  return {};
}

CheckOutcome CheckBuilding(const ModelDocument& document) {
  // Volume must be positive and the base rate non-negative; the ventilation table is checked only
  // in variable mode.
  if (Status status = InputCheck(document.roomVolume, kRequired | kNumber | kGreaterThanZero);
      !status.ok())
    return FieldFault("Room volume: ", status, kBuildingPage, "Edit_V0");
  if (Status status = InputCheck(document.baseVentilation, kRequired | kNumber | kNotNegative);
      !status.ok())
    return FieldFault("Base ventilation rate: ", status, kBuildingPage, "Edit_N0");
  if (document.ventilationMode == kVariableVentilation) return CheckVentilationTable(document);
  return {};
}

// The area (row 2) of the first column holding the layer of the pair; -1 when
// there is none or the area is not a number.
double PairArea(const ComponentTable& table, int pair, const char* layer) {
  for (int column = 1; column < table.c_avail; ++column)
    if (IsPairLayer(table, column, pair, layer))
      return ParseNumber(Trim(table.grid.cell(column, 2))).value_or(-1);
  return -1;
}

// Every pair present needs both layers, of areas within 0.01 % of their sum.
CheckOutcome CheckAreaMatch(const ComponentTable& table) {
  CheckOutcome outcome;
  // A pair passes when both areas parsed and differ by at most 1e-4 of their sum: 10 and 10.0015
  // pass (0.0015 within 0.002), 10 and 10.003 fail; a missing or non-numeric layer gives -1 and
  // fails.
  for (int pair : PairNumbers(table)) {
    double top = PairArea(table, pair, "/top");
    double bottom = PairArea(table, pair, "/btm");
    if (top >= 0 && bottom >= 0 && std::fabs(top - bottom) <= 1e-4 * (top + bottom)) continue;
    // Every mismatching pair moves the selection; the last one keeps it.
    int column = 1;
    // Finds the first column whose row-0 header carries this pair's number, so that its area cell
    // (row 2) is marked.
    while (column < table.c_avail && PairNumber(table.grid.cell(column, 0)) != pair)
      ++column;
    outcome = {Status::Fault(kUnmatchedArea),
               {table.kind().page, table.kind().subPage, table.kind().gridName, column, 2}};
  }
  return outcome;
}

// Initial concentration must be non-negative, duration positive, and at least one output type
// chosen, checked in that order.
CheckOutcome CheckConditions(const ModelDocument& document) {
  if (Status status = InputCheck(document.airInitial, kRequired | kNumber | kNotNegative);
      !status.ok())
    return FieldFault("Initial air concentration: ", status, kConditionsPage, "Edit_Air0");
  if (Status status = InputCheck(document.duration, kRequired | kNumber | kGreaterThanZero);
      !status.ok())
    return FieldFault("Simulation duration: ", status, kConditionsPage, "Edit_tt");
  if (document.outputTypes.empty())
    return {Status::Fault("You did not select the data types for simulation output"),
            {kConditionsPage, -1, "LB_Output", -1, -1}};
  return {};
}

// Whether the model has the components an output option reports on.
bool OptionIsRelated(const ModelDocument& document, int option) {
  // A table counts as present when it has at least one data column.
  auto has = [&](TableId id) { return document.table(id).dataColumnCount() > 0; };
  switch (option) {
    case 0:
    case 13:
    case 14:
    case 15:
      return true;  // the air, or a reserved option that selects nothing
    case 1:
    case 2:
      return has(TableId::KD) || has(TableId::SK1);
    case 3:
      return has(TableId::SK2);
    case 4:
    case 5:
      return has(TableId::dust1) || has(TableId::dust2);
    case 6:
      return has(TableId::dust1);
    case 7:
      return has(TableId::APM1);
    case 8:
    case 9:
    case 10:
    case 11:
      return has(TableId::APM1) || has(TableId::APM2) || has(TableId::APM3);
    case 12:
      // Mass flux needs at least one component in any table other than the non-diffusional sources
      // (Src0).
      for (const ComponentTable& table : document.tables)
        if (table.id != TableId::Src0 && table.dataColumnCount() > 0) return true;
      return false;
    default:
      return false;
  }
}

// The options a model may hold: 0 to 12 for the output tables, 13 to 15
// reserved (they select no output).
bool OptionIsKnown(int option) {
  return option >= 0 && option <= kLastOutputOption;
}

CheckOutcome CheckOutputSelection(const ModelDocument& document) {
  for (const std::string& line : document.outputTypes) {
    // An unknown option number is reported before relevance is asked, and the fault quotes the
    // selected line.
    const int option = OutputOptionNumber(line);
    const char* problem = !OptionIsKnown(option)               ? "an unknown data type"
                          : !OptionIsRelated(document, option) ? "data type unrelated to your model"
                                                               : nullptr;
    if (problem)
      return {
          Status::Fault("Output selection contains " + std::string(problem) + ": \"" + line + "\""),
          {kConditionsPage, -1, "LB_Output", -1, -1}};
  }
  return {};
}

CheckOutcome CheckComponentColumns(const ModelDocument& document) {
  // Runs each editor's column rules on every data column, table by table, and turns the first
  // fault into a cell fault.
  for (const ComponentTable& table : document.tables)
    for (int column = 1; column < table.c_avail; ++column)
      if (ColumnFault fault = CheckColumnAsEditor(table, column); !fault.ok())
        return CellFault(table, column, fault.row, fault.message);
  return {};
}

}  // namespace

// Only limits with an empty mark take part, so KD and SK1, whose marks are "S" and "/top", always
// get OK; nine surface sinks plus two added exceed 10 and fail.
Status RoomForColumns(const ComponentTable& table, int added) {
  for (const Limit& limit : kLimits)
    if (limit.table == table.id && !*limit.headerMark &&
        CountColumns(table, limit.headerMark) + added > limit.limit)
      return Status::Fault(LimitMessage(limit));
  return Status::Ok();
}

CheckOutcome CellFault(const ComponentTable& table, int column, int row,
                       const std::string& problem) {
  const TableKind& kind = table.kind();
  // The row's label comes from column 0 and is added in parentheses only when not blank.
  std::string label = Trim(table.grid.cell(0, row));
  std::string message = std::string(kind.title) + ", \"" + table.name(column) + "\" (column " +
                        std::to_string(column) + "), row " + std::to_string(row);
  if (!label.empty()) message += " (" + label + ")";
  return {Status::Fault(message + ": " + problem),
          {kind.page, kind.subPage, kind.gridName, column, row}};
}

CheckOutcome CheckModel(const ModelDocument& document) {
  // Order matters because the first failing check wins: limits and names come before any page
  // field, and the editors' column rules come last.
  const std::function<CheckOutcome()> checks[] = {
      [&] { return CheckLimits(document); },
      [&] { return CheckNames(document); },
      [&] { return CheckBuilding(document); },
      [&] { return CheckAreaMatch(document.table(TableId::KD)); },
      [&] { return CheckAreaMatch(document.table(TableId::SK1)); },
      [&] { return CheckConditions(document); },
      [&] { return CheckOutputSelection(document); },
      [&] { return CheckComponentColumns(document); },
  };
  for (const auto& check : checks)
    if (CheckOutcome outcome = check(); !outcome.ok()) return outcome;
  return {};
}

}  // namespace corvane
