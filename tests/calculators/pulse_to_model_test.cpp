// "Add to model..." of the episodic source calculator: the columns it adds, the
// limits it respects, and a run of the engine on the classes it made.
#include "calculators/pulse_to_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "compiler/compile.h"
#include "document/table_operations.h"
#include "engine/run_loop.h"
#include "output/output_values.h"
#include "support/model_builder.h"
#include "support/rkf45_runs.h"

namespace corvane {
namespace {

// A valid class of each type, constant release, deposition 0.2/h.
std::vector<std::string> Template(TableId id, const std::string& name) {
  switch (id) {
    case TableId::APM2:
      return {"",    name,  "Langmuir", "Constant", "0.5",  "1e9",  "0",
              "3.6", "0.1", "1.2",      "0.2",      "n.a.", "n.a.", "n.a."};
    case TableId::APM3:
      return {"",    name,   "Constant", "2", "1",  "1e9", "0",
              "1e8", "1e-7", "0.9",      "2", "36", "0.2", "n.a."};
    default:
      return {"", name, "Constant", "0.1", "1e9", "0", "1e9", "1e-10", "1", "36", "0.2", "n.a."};
  }
}

ModelDocument ModelWith(TableId id, const std::string& name = "Smoke") {
  ModelDocument document = ValidModel();
  AddComponent(document, id, Template(id, name));
  return document;
}

std::vector<std::string> Column(const ComponentTable& table, int column) {
  std::vector<std::string> rows;
  for (int row = 0; row < table.grid.rowCount(); ++row)
    rows.push_back(table.grid.cell(column, row));
  return rows;
}

TEST(PulseToModel, ListsEveryAirborneClass) {
  ModelDocument document = ModelWith(TableId::APM3, "Oil");
  AddComponent(document, TableId::APM1, Template(TableId::APM1, "Smoke"));
  AddComponent(document, TableId::APM1, Template(TableId::APM1, "Dust"));
  AddComponent(document, TableId::APM2, Template(TableId::APM2, "Soot"));
  std::vector<ParticleClassRef> classes = AirborneClasses(document);
  ASSERT_EQ(classes.size(), 4u);
  std::vector<std::string> labels;
  for (ParticleClassRef ref : classes)
    labels.push_back(ClassLabel(document, ref));
  EXPECT_EQ(labels,
            (std::vector<std::string>{
                "Type I: Smoke (deposition 0.2 1/h)", "Type I: Dust (deposition 0.2 1/h)",
                "Type II: Soot (deposition 0.2 1/h)", "Type III: Oil (deposition 0.2 1/h)"}));
  EXPECT_TRUE(AirborneClasses(ValidModel()).empty());
}

TEST(PulseToModel, EachPulseBecomesAColumnOfTheTemplate) {
  // The pulse's rows by type: release mode, number concentration, pulse time.
  struct Case {
    TableId id;
    int mode, number, time;
  } cases[] = {{TableId::APM1, 2, 4, 11}, {TableId::APM2, 3, 5, 11}, {TableId::APM3, 2, 5, 13}};
  const PulseSchedule schedule = ComputePulseSchedule(10000, 8, 11, 0.5, 0.2, 3);
  for (const Case& c : cases) {
    ModelDocument document = ModelWith(c.id);
    std::vector<std::string> names;
    ASSERT_TRUE(AddScheduleToModel(document, {c.id, 1}, schedule, &names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"Smoke 1", "Smoke 2", "Smoke 3"}));
    const ComponentTable& table = document.table(c.id);
    EXPECT_EQ(table.c_avail, 5);
    const std::vector<std::string> original = Column(table, 1);
    for (int pulse = 0; pulse < 3; ++pulse) {
      const int column = 2 + pulse;
      std::vector<std::string> expected = original;
      expected[0] = std::to_string(column);
      expected[1] = names[pulse];
      expected[c.mode] = "Pulse";
      expected[c.number] = schedule.concentrationTexts[pulse];
      expected[c.time] = schedule.timeTexts[pulse];
      EXPECT_EQ(Column(table, column), expected) << table.kind().gridName << " pulse " << pulse;
    }
    std::vector<std::string> unchanged = Template(c.id, "Smoke");
    unchanged[0] = "1";
    EXPECT_EQ(Column(table, 1), unchanged) << "the template is unchanged";
    EXPECT_EQ(CompileModel(document).outcome.status.text(), "OK");
  }
}

TEST(PulseToModel, NamesSkipThoseTaken) {
  ModelDocument document = ModelWith(TableId::APM1);
  AddComponent(document, TableId::APM1, Template(TableId::APM1, "smoke 2"));
  std::vector<std::string> names;
  const PulseSchedule schedule = ComputePulseSchedule(10000, 0, 3, 0.5, 0.2, 3);
  ASSERT_TRUE(AddScheduleToModel(document, {TableId::APM1, 1}, schedule, &names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"Smoke 1", "Smoke 3", "Smoke 4"}));
  // A second schedule from the same template carries on.
  ASSERT_TRUE(AddScheduleToModel(document, {TableId::APM1, 1}, schedule, &names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"Smoke 5", "Smoke 6", "Smoke 7"}));
  EXPECT_EQ(document.table(TableId::APM1).c_avail, 9);
  EXPECT_EQ(CompileModel(document).outcome.status.text(), "OK");
}

TEST(PulseToModel, RespectsTheComponentLimit) {
  struct Case {
    TableId id;
    int present, pulses;
    const char* status;
  } cases[] = {
      {TableId::APM1, 7, 3, "OK"},
      {TableId::APM1, 8, 3, "The number of type I airborne PM cannot exceed 10."},
      {TableId::APM2, 4, 7, "The number of type II airborne PM cannot exceed 10."},
      {TableId::APM3, 10, 3, "The number of type III airborne PM cannot exceed 10."},
      {TableId::APM3, 3, 7, "OK"},
  };
  for (const Case& c : cases) {
    ModelDocument document = ModelWith(c.id, "Class 0");
    for (int k = 1; k < c.present; ++k)
      AddComponent(document, c.id, Template(c.id, "Class " + std::to_string(k)));
    const ModelDocument before = document;
    Status status = AddScheduleToModel(document, {c.id, 1},
                                       ComputePulseSchedule(1e4, 0, 3, 0.5, 0.2, c.pulses));
    EXPECT_EQ(status.text(), c.status) << c.present << " + " << c.pulses;
    if (!status.ok()) {
      EXPECT_EQ(document.table(c.id).c_avail, before.table(c.id).c_avail);
      for (int column = 0; column < document.table(c.id).grid.columnCount(); ++column)
        EXPECT_EQ(Column(document.table(c.id), column), Column(before.table(c.id), column));
    }
  }
}

TEST(PulseToModel, RefusesPulsesTheEditorWouldRefuse) {
  ModelDocument document = ModelWith(TableId::APM1);
  // No decay: the later pulses would release nothing.
  EXPECT_EQ(
      AddScheduleToModel(document, {TableId::APM1, 1}, ComputePulseSchedule(1e4, 0, 3, 0, 0, 3))
          .text(),
      "Cannot add release 2: its initial concentration (0.0000E+00) releases no particles.");
  // An end before the start: the later pulses would take particles away.
  EXPECT_EQ(
      AddScheduleToModel(document, {TableId::APM1, 1}, ComputePulseSchedule(1e4, 1, 0, 0.5, 0.2, 3))
          .text(),
      "Cannot add release 2: its initial concentration (-2.6280E+03) releases no "
      "particles.");
  // A release time below zero (which checked fields cannot produce).
  PulseSchedule early = ComputePulseSchedule(1e4, 0, 2, 0.5, 0.2, 3);
  early.times[2] = -1;
  early.timeTexts[2] = "-1";
  EXPECT_EQ(AddScheduleToModel(document, {TableId::APM1, 1}, early).text(),
            "Cannot add release 3: its release time (-1) is negative.");
  EXPECT_EQ(document.table(TableId::APM1).c_avail, 2);
}

TEST(PulseToModel, TellsWhatTheScheduleAssumedOtherwise) {
  ModelDocument document = ModelWith(TableId::APM2);  // ventilation 0.5/h, deposition 0.2/h
  EXPECT_EQ(
      ScheduleMismatch(document, {TableId::APM2, 1}, ComputePulseSchedule(1e4, 0, 3, 0.5, 0.2, 3)),
      "");
  EXPECT_EQ(
      ScheduleMismatch(document, {TableId::APM2, 1}, ComputePulseSchedule(1e4, 0, 3, 1, 0.25, 3)),
      "The schedule assumes a deposition rate constant of 0.25 1/h; \"Smoke\" has 0.2 "
      "1/h.\rThe schedule assumes a ventilation rate of 1 1/h; the model's base "
      "ventilation rate is 0.5 1/h.");
  document.baseVentilation = "";
  EXPECT_EQ(
      ScheduleMismatch(document, {TableId::APM2, 1}, ComputePulseSchedule(1e4, 0, 3, 0.5, 0.2, 3)),
      "The schedule assumes a ventilation rate of 0.5 1/h; the model's base ventilation "
      "rate is \"\".");
}

// The check by simulation: a model whose only airborne particles are the
// classes made from the schedule (the template deleted afterwards) is run by
// the engine; the total airborne number concentration that the concentration
// table shows (TotalParticleNumber) is sampled at every output time. Output
// times fall midway between the release times, so the samples of each
// interval between pulses are its midpoint-rule mean.
TEST(PulseToModel, SimulatedNumberConcentrationHoldsTheTarget) {
  const double target = 1e10;
  const double t1 = 0.525, t2 = 4.525;  // four pulses an hour apart
  const double tolerance = 1e-3;        // relative, for each hour of the episode
  for (TableId id : {TableId::APM1, TableId::APM2, TableId::APM3}) {
    ModelDocument document = ModelWith(id);
    document.duration = "5";
    document.outputPoints = 3;  // 100 points: every 0.05 h
    document.outputTypes = {"0) Concentration in room air", "10) Total airborne particle number"};
    const PulseSchedule schedule = ComputePulseSchedule(target, t1, t2, 0.5, 0.2, 4);
    ASSERT_EQ(ScheduleMismatch(document, {id, 1}, schedule), "");
    ASSERT_TRUE(AddScheduleToModel(document, {id, 1}, schedule).ok());
    ASSERT_TRUE(DeleteColumn(document.table(id), 1));  // the constant template

    CompileResult compiled = CompileModel(document);
    ASSERT_EQ(compiled.outcome.status.text(), "OK");
    CompiledModel& c = *compiled.compiled;
    ASSERT_EQ(c.model.dt, 0.05);
    std::vector<std::pair<double, double>> samples;  // (t, #/m3)
    RunCallbacks callbacks;
    callbacks.writeRows = [&](double t, const y_type&) {
      samples.push_back({t, TotalParticleNumber(c.model, t)});
    };
    std::atomic<bool> stop{false};
    RunResult result = RunSimulation(c.model, c.y, SpeedMode::kNormal, callbacks, stop);
    ASSERT_EQ(result.end, RunEnd::kCompleted);
    ASSERT_EQ(samples.size(), 101u);

    double worst = 0, sum = 0;
    int count = 0;
    for (int hour = 0; hour < 4; ++hour) {
      double hourSum = 0;
      int hourCount = 0;
      for (auto [t, n] : samples)
        if (t > t1 + hour && t < t1 + hour + 1) {
          hourSum += n;
          ++hourCount;
        }
      ASSERT_EQ(hourCount, 20);
      const double deviation = hourSum / hourCount / target - 1;
      worst = std::max(worst, std::abs(deviation));
      EXPECT_LT(std::abs(deviation), tolerance) << "hour " << hour;
      sum += hourSum;
      count += hourCount;
    }
    EXPECT_NEAR(sum / count / target, 1, tolerance);
    // Nothing before the first pulse; only decay after the episode.
    for (auto [t, n] : samples) {
      if (t < t1) {
        EXPECT_EQ(n, 0) << t;
      }
      if (t > t2) {
        EXPECT_LT(n, schedule.Np0 * std::exp(-0.7 * (t - t2)) * 1.0001) << t;
      }
    }
    // The air concentration was integrated alongside: the run did real work.
    EXPECT_GT(result.integratorCalls, 0);
    std::printf("%s: largest deviation of an hour's mean from the target %.2e (tolerance %.0e)\n",
                document.table(id).kind().gridName, worst, tolerance);
  }
}

}  // namespace
}  // namespace corvane
