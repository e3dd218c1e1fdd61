// The episodic particle source calculator: the check, the search
// for the first pulse, the schedule, its formats and Copy All.
#include "calculators/pulse_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shell/display_mode.h"

namespace corvane {
namespace {

PulseFields Fields(const char* target, const char* start, const char* end, const char* ach,
                   const char* k1, int nPulses = 3) {
  PulseFields fields;
  fields.Edit = {target, start, end, ach, k1};
  fields.nPulses = nPulses;
  return fields;
}

// The search step by step: one step of 1000 counts/m3 at a time.
double StepByStepNp0(double N_target, double t1, double t2, double ach, double k1, int nPulses) {
  const double dt = (t2 - t1) / nPulses;
  double Np0 = N_target;
  while ((N_target - IntervalMean(Np0, ach + k1, dt)) / N_target > 0.0001)
    Np0 += 1000;
  return Np0;
}

TEST(PulseCheck, MessagesInTheirOrder) {
  struct Case {
    PulseFields fields;
    const char *message, *control;
  } cases[] = {
      {Fields("", "0", "1", "0.5", "0.2"), "Missing input value", "Edit1"},
      {Fields("1e4", "0", "  ", "0.5", "0.2"), "Missing input value", "Edit3"},
      // Every field is tested for presence before any is tested as a number.
      {Fields("abc", "0", "1", "0.5", ""), "Missing input value", "Edit5"},
      {Fields("abc", "0", "1", "0.5", "0.2"), "Invalid input value", "Edit1"},
      {Fields("1e4", "0", "1", "1,5", "0.2"), "Invalid input value", "Edit4"},
      // The number test is on the untrimmed text: a blank fails it.
      {Fields("1e4", " 5", "1", "0.5", "0.2"), "Invalid input value", "Edit2"},
      {Fields("1e4", "0", "1 ", "0.5", "0.2"), "Invalid input value", "Edit3"},
      {Fields("1e4", "0", "1", "0.5", "1e999"), "Invalid input value", "Edit5"},
      // ... and before any is tested for its sign.
      {Fields("-1", "0", "1", "0.5", "x"), "Invalid input value", "Edit5"},
      {Fields("-1", "0", "1", "0.5", "0.2"), "Invali input value", "Edit1"},
      {Fields("1e4", "0", "1", "0.5", "-0.1"), "Invali input value", "Edit5"},
      // A target of 0 would divide by zero in the stopping test.
      {Fields("0", "0", "1", "0.5", "0.2"), "Input value must be greater than zero", "Edit1"},
      {Fields("0", "-1", "1", "0.5", "0.2"), "Invali input value", "Edit2"},
  };
  for (const Case& c : cases) {
    CheckOutcome outcome = CheckPulseFields(c.fields);
    EXPECT_EQ(outcome.status.text(), c.message) << c.fields.Edit[0] << " " << c.fields.Edit[1];
    EXPECT_EQ(outcome.location.control, c.control) << c.message;
  }
  EXPECT_TRUE(CheckPulseFields(Fields("1e4", "0", "0", "0", "0")).ok());
  EXPECT_TRUE(CheckPulseFields(Fields("+1E4", "0.", ".5", "1e-3", "2")).ok());
}

TEST(PulseSchedule, IntervalMeanIsTheMeanOf1001Samples) {
  EXPECT_DOUBLE_EQ(IntervalMean(5000, 0, 3), 5000);
  // dt = 1 h and ach + k1 = 1/h: about 0.632 of the pulse.
  EXPECT_NEAR(IntervalMean(1, 1, 1), 1 - std::exp(-1.0), 1e-3);
  // Proportional to its argument.
  EXPECT_NEAR(IntervalMean(16000, 1, 1), 16000 * IntervalMean(1, 1, 1), 1e-9);
}

TEST(PulseSchedule, SmallestPulseThatReachesTheTarget) {
  // dt = 1 h, ach + k1 = 1/h, target 10000: the smallest 10000 + 1000 k whose
  // mean reaches 0.9999 of the target is 16000.
  PulseSchedule s = ComputePulseSchedule(10000, 8, 11, 0.5, 0.5, 3);
  EXPECT_DOUBLE_EQ(s.dt, 1);
  EXPECT_DOUBLE_EQ(s.Np0, 16000);
  EXPECT_GE(s.N_Avg, 0.9999 * 10000);
  EXPECT_LT(IntervalMean(15000, 1, 1), 0.9999 * 10000);
  EXPECT_DOUBLE_EQ(s.topUp, 16000 - 16000 * std::exp(-1.0));
  EXPECT_EQ(s.timeTexts, (std::vector<std::string>{"8", "9", "10"}));
  EXPECT_EQ(s.concentrationTexts,
            (std::vector<std::string>{"1.6000E+04", "1.0114E+04", "1.0114E+04"}));
}

TEST(PulseSchedule, SameFirstPulseAsTheStepByStepSearch) {
  struct Case {
    double N_target, t1, t2, ach, k1;
    int nPulses;
  } cases[] = {
      {10000, 8, 11, 0.5, 0.5, 3},   {10000, 0, 3, 0.5, 0.5, 3}, {25000, 1, 5, 0.3, 0.1, 4},
      {1234.5, 0, 2, 2, 1, 7},       {5e5, 2, 9, 0.7, 0.25, 5},  {1e4, 0, 10, 0.01, 0, 3},
      {987654, 0.5, 2.5, 1.5, 0, 6}, {3e6, 0, 6, 0.2, 0.3, 3},   {1, 0, 1, 0.5, 0.5, 3},
      {1e4, 0, 1e-9, 0.5, 0.5, 3},
  };
  for (const Case& c : cases) {
    PulseSchedule s = ComputePulseSchedule(c.N_target, c.t1, c.t2, c.ach, c.k1, c.nPulses);
    EXPECT_DOUBLE_EQ(s.Np0, StepByStepNp0(c.N_target, c.t1, c.t2, c.ach, c.k1, c.nPulses))
        << c.N_target << " " << c.t1 << " " << c.t2 << " " << c.ach << " " << c.k1;
  }
}

TEST(PulseSchedule, LargeTargetsWithStrongDecayNeedNoStepByStepSearch) {
  // Millions of steps of 1000 for a step-by-step search; a bisection here.
  PulseSchedule s = ComputePulseSchedule(1e12, 0, 6, 3, 2, 3);
  EXPECT_GE(s.N_Avg, 0.9999e12);
  EXPECT_LT(IntervalMean(s.Np0 - 1000, 5, 2), 0.9999e12);
  EXPECT_DOUBLE_EQ(std::fmod(s.Np0 - 1e12, 1000), 0);
}

TEST(PulseSchedule, EdgeCases) {
  // No decay: the mean is the pulse itself and nothing needs topping up.
  PulseSchedule still = ComputePulseSchedule(25000, 0, 3, 0, 0, 3);
  EXPECT_DOUBLE_EQ(still.Np0, 25000);
  EXPECT_EQ(still.concentrationTexts,
            (std::vector<std::string>{"2.5000E+04", "0.0000E+00", "0.0000E+00"}));
  // End before start: no check; the search stops at once and time runs back.
  PulseSchedule back = ComputePulseSchedule(1e4, 5, 2, 0.5, 0.5, 3);
  EXPECT_DOUBLE_EQ(back.Np0, 1e4);
  EXPECT_EQ(back.timeTexts, (std::vector<std::string>{"5", "4", "3"}));
  PulseSchedule same = ComputePulseSchedule(1e4, 2, 2, 0.5, 0.5, 4);
  EXPECT_DOUBLE_EQ(same.Np0, 1e4);
  EXPECT_EQ(same.timeTexts, (std::vector<std::string>{"2", "2", "2", "2"}));
  EXPECT_EQ(same.concentrationTexts[1], "0.0000E+00");
  // Times in the general format (5 digits, at least 3 exponent digits), added up.
  PulseSchedule tiny = ComputePulseSchedule(1e4, 0.00001, 0.00004, 0.5, 0.5, 3);
  EXPECT_EQ(tiny.timeTexts, (std::vector<std::string>{"1E-005", "2E-005", "3E-005"}));
  PulseSchedule big = ComputePulseSchedule(1e4, 123456, 123459, 0, 0, 3);
  EXPECT_EQ(big.timeTexts, (std::vector<std::string>{"1.2346E005", "1.2346E005", "1.2346E005"}));
  PulseSchedule thirds = ComputePulseSchedule(1e4, 0, 1, 0, 0, 3);
  EXPECT_EQ(thirds.timeTexts, (std::vector<std::string>{"0", "0.33333", "0.66667"}));
}

TEST(PulseSchedule, TableRowsAndCopyAll) {
  StringGrid grid = EmptyScheduleGrid(kSuperscriptDisplay);
  EXPECT_EQ(grid.cell(2, 0), "Initial conc. (counts/m³)");
  EXPECT_EQ(EmptyScheduleGrid(kPlainDisplay).cell(2, 0), "Initial conc. (counts/m3)");
  std::string text = "old";
  EXPECT_EQ(CopySchedule(grid, text).text(), "No data to copy.");
  EXPECT_EQ(text, "");

  WriteSchedule(grid, ComputePulseSchedule(Fields("10000", "0", "7", "0.5", "0.5", 7)));
  for (int row = 1; row <= 7; ++row)
    EXPECT_EQ(grid.cell(0, row), std::to_string(row));
  WriteSchedule(grid, ComputePulseSchedule(Fields("10000", "8", "11", "0.5", "0.5", 3)));
  for (int row = 4; row <= 7; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(grid.cell(column, row), "") << row;
  ASSERT_TRUE(CopySchedule(grid, text).ok());
  EXPECT_EQ(text,
            "Release No.\tRelease time (h)\tInitial conc. (counts/m³)\r\n"
            "1\t8\t1.6000E+04\r\n"
            "2\t9\t1.0114E+04\r\n"
            "3\t10\t1.0114E+04\r\n");
}

}  // namespace
}  // namespace corvane
