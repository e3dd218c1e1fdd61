#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/fault_location.h"
#include "common/status.h"
#include "document/string_grid.h"

namespace corvane {

// The episodic particle source calculator (TPulseForm): the pulse
// schedule that holds a target number concentration during an episode.

inline constexpr const char* kPulseCaption =
    "Simulating an episodic PM source with pulse injections";
// Captions of Edit1 .. Edit5 (display mode 0).
inline constexpr std::array<const char*, 5> kPulseFieldCaptions{
    "Target number concentration (count/m³)", "Episode start time (h)", "Episode end time (h)",
    "Ventilation rate (1/h)", "Deposition rate constant (1/h)"};
inline constexpr std::array<int, 5> kPulseCounts{3, 4, 5, 6, 7};  // ComboBox1
inline constexpr int kScheduleRows = 8;                           // StringGrid1: header + 7
inline constexpr const char* kCalculating = " Calculating...";

// The fields of the calculator as texts, and the number of pulses picked.
struct PulseFields {
  std::array<std::string, 5> Edit;  // Edit1 .. Edit5
  int nPulses = 3;
};

// The check of "Calculate": "Missing input value", then "Invalid input value"
// (the untrimmed text fails the number test), then "Invali input value" (below
// zero), each step over Edit1 .. Edit5 in order; the control to focus is
// "Edit1" .. "Edit5". A target of 0 is refused
// last with "Input value must be greater than zero" on Edit1.
CheckOutcome CheckPulseFields(const PulseFields& fields);

// A(c): the mean of c * exp(-k t) over 1001 equally spaced samples of
// 0 <= t <= dt, both ends included, summed from t = 0 up.
double IntervalMean(double c, double k, double dt);

// The schedule and the working values of one calculation.
struct PulseSchedule {
  double N_target = 0, t1 = 0, t2 = 0, ach = 0, k1 = 0;
  int nPulses = 0;
  double dt = 0;                                // interval between pulses, h
  double Np0 = 0;                               // concentration created by the first pulse, #/m3
  double N_Avg = 0;                             // A(Np0)
  double topUp = 0;                             // what each later pulse adds, #/m3
  std::vector<double> times;                    // release times, h
  std::vector<double> concentrations;           // Np0, then topUp for each later pulse
  std::vector<std::string> timeTexts;           // general format, 5 digits, 3 exponent digits
  std::vector<std::string> concentrationTexts;  // exponent format, 5 digits, 2 exponent digits
};

// The search and the schedule. Np0 is the smallest N_target + 1000 m (m = 0,
// 1, ...) with (N_target - A(Np0)) / N_target <= 0.0001, found by bisection
// over m: the stopping test is monotone in m, so this is the m the step-by-step
// search would stop at, without its one step per 1000 counts/m3.
// N_target must be greater than zero.
PulseSchedule ComputePulseSchedule(double N_target, double t1, double t2, double ach, double k1,
                                   int nPulses);

// Reads checked fields and computes their schedule.
PulseSchedule ComputePulseSchedule(const PulseFields& fields);

// StringGrid1 with its three headers (converted in display mode 1) and empty
// schedule rows.
StringGrid EmptyScheduleGrid(int displayMode);
// Empties rows 1 to 7 and writes the schedule into rows 1 to nPulses.
void WriteSchedule(StringGrid& grid, const PulseSchedule& schedule);

// Copy All: the table, headers included, as tab-delimited lines, as the
// window's Copy All; "No data to copy." while no schedule has been written.
Status CopySchedule(const StringGrid& grid, std::string& text);

}  // namespace corvane
