#pragma once

#include <string>
#include <vector>

#include "calculators/pulse_schedule.h"
#include "common/status.h"
#include "document/model_document.h"

namespace corvane {

// "Add to model..." of the episodic source calculator: the
// schedule becomes airborne-particle classes in pulse release mode, one new
// column per pulse, copied from a template class of the model.

// One airborne particle class of the model: its table and column.
struct ParticleClassRef {
  TableId table = TableId::APM1;
  int column = 1;

  bool operator==(const ParticleClassRef&) const = default;
};

// Every used column of Grid_APM1, Grid_APM2 and Grid_APM3, in that order.
std::vector<ParticleClassRef> AirborneClasses(const ModelDocument& document);

// How a class is listed for the user to pick, with the deposition rate constant
// that the schedule's decay depends on: "Type I: Smoke (deposition 0.2 1/h)".
std::string ClassLabel(const ModelDocument& document, ParticleClassRef ref);

// What the schedule assumed that the model and the template say otherwise: the
// template's deposition rate constant against k1, the model's base ventilation
// rate against ach (the particle number follows the base rate). Empty when both
// agree; otherwise one line per difference, for a warning.
std::string ScheduleMismatch(const ModelDocument& document, ParticleClassRef ref,
                             const PulseSchedule& schedule);

// Adds one column per pulse after the table's used columns: every row copied
// from the template, row 0 the column number, the name the template's name with
// a running number (" 1", " 2", ..., skipping names the table already holds,
// ignoring letter case), the release mode "Pulse", and the pulse's release time
// and number concentration as the schedule's texts. Refuses, adding nothing,
// with the table's limit message when the pulses do not fit, or when a pulse
// has a negative release time or does not release particles. On success,
// `names` (when given) receives the new names.
Status AddScheduleToModel(ModelDocument& document, ParticleClassRef ref,
                          const PulseSchedule& schedule, std::vector<std::string>* names = nullptr);

}  // namespace corvane
