#include "calculators/pulse_to_model.h"

#include "common/number_format.h"
#include "common/text_encoding.h"
#include "compiler/model_checks.h"
#include "document/number_test.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

// The rows of an airborne-particle column that a pulse sets or reads.
struct PulseRows {
  const char* type;
  int releaseMode;
  int number;
  int deposition;
  int pulseTime;
};

PulseRows PulseRowsOf(TableId id) {
  switch (id) {
    case TableId::APM2:
      return {"Type II", APM2Rows::Release, APM2Rows::NumberConcentration, APM2Rows::Deposition,
              APM2Rows::PulseTime};
    case TableId::APM3:
      return {"Type III", APM3Rows::Release, APM3Rows::NumberConcentration, APM3Rows::Deposition,
              APM3Rows::PulseTime};
    default:
      return {"Type I", APM1Rows::Release, APM1Rows::NumberConcentration, APM1Rows::Deposition,
              APM1Rows::PulseTime};
  }
}

bool NameIsTaken(const ComponentTable& table, const std::string& name) {
  for (int column = 1; column < table.c_avail; ++column)
    if (EqualIgnoringCase(table.name(column), name)) return true;
  return false;
}

std::string Rate(double value) {
  return FormatGeneral(value, 5, 1) + " 1/h";
}

}  // namespace

std::vector<ParticleClassRef> AirborneClasses(const ModelDocument& document) {
  std::vector<ParticleClassRef> classes;
  for (TableId id : {TableId::APM1, TableId::APM2, TableId::APM3})
    for (int column = 1; column < document.table(id).c_avail; ++column)
      classes.push_back({id, column});
  return classes;
}

std::string ClassLabel(const ModelDocument& document, ParticleClassRef ref) {
  const ComponentTable& table = document.table(ref.table);
  const PulseRows rows = PulseRowsOf(ref.table);
  return std::string(rows.type) + ": " + table.name(ref.column) + " (deposition " +
         Trim(table.grid.cell(ref.column, rows.deposition)) + " 1/h)";
}

std::string ScheduleMismatch(const ModelDocument& document, ParticleClassRef ref,
                             const PulseSchedule& schedule) {
  const ComponentTable& table = document.table(ref.table);
  std::string lines;
  auto compare = [&](const std::string& text, double assumed, const std::string& what,
                     const std::string& holder) {
    std::optional<double> value = ParseNumber(Trim(text));
    if (value && *value == assumed) return;
    if (!lines.empty()) lines += '\r';
    lines += "The schedule assumes a " + what + " of " + Rate(assumed) + "; " + holder + " " +
             (value ? Rate(*value) : "\"" + text + "\"") + ".";
  };
  compare(table.grid.cell(ref.column, PulseRowsOf(ref.table).deposition), schedule.k1,
          "deposition rate constant", "\"" + table.name(ref.column) + "\" has");
  compare(document.baseVentilation, schedule.ach, "ventilation rate",
          "the model's base ventilation rate is");
  return lines;
}

Status AddScheduleToModel(ModelDocument& document, ParticleClassRef ref,
                          const PulseSchedule& schedule, std::vector<std::string>* names) {
  ComponentTable& table = document.table(ref.table);
  const int pulses = static_cast<int>(schedule.times.size());
  if (Status room = RoomForColumns(table, pulses); !room.ok()) return room;
  for (int pulse = 0; pulse < pulses; ++pulse) {
    std::string release = "Cannot add release " + std::to_string(pulse + 1) + ": its ";
    if (!(schedule.times[pulse] >= 0))
      return Status::Fault(release + "release time (" + schedule.timeTexts[pulse] +
                           ") is negative.");
    if (!(schedule.concentrations[pulse] > 0))
      return Status::Fault(release + "initial concentration (" +
                           schedule.concentrationTexts[pulse] + ") releases no particles.");
  }

  const PulseRows rows = PulseRowsOf(ref.table);
  const std::string base = table.name(ref.column);
  const int source = ref.column;
  if (names) names->clear();
  int number = 0;
  for (int pulse = 0; pulse < pulses; ++pulse) {
    std::string name;
    do {
      name = base + " " + std::to_string(++number);
    } while (NameIsTaken(table, name));
    table.ensureColumnAtCounter();
    const int column = table.c_avail;
    for (int row = 0; row < table.grid.rowCount(); ++row)
      table.grid.setCell(column, row, table.grid.cell(source, row));
    table.grid.setCell(column, kHeaderRow, std::to_string(column));
    table.grid.setCell(column, kNameRow, name);
    table.grid.setCell(column, rows.releaseMode, kPulseRelease);
    table.grid.setCell(column, rows.number, schedule.concentrationTexts[pulse]);
    table.grid.setCell(column, rows.pulseTime, schedule.timeTexts[pulse]);
    ++table.c_avail;
    if (names) names->push_back(name);
  }
  return Status::Ok();
}

}  // namespace corvane
