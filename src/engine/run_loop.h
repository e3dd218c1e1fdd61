#pragma once

// The simulation loop: integrates the compiled model from time 0 to its
// duration and hands over a row of results at time 0 and at each of the Np
// output times. Free of any window: progress goes to a callback, and a stop
// request is polled at each output point and by the integrator between its
// steps.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "common/status.h"
#include "compiler/model_records.h"
#include "engine/integrator.h"
#include "engine/run_control.h"

namespace corvane {

inline constexpr const char* kNumericDifficulties =
    "Simulation halted due to numeric difficulties.";
inline constexpr const char* kStoppedByUser = "Simulation stopped by user!";

struct RunProgress {
  int point = 0;        // output points done (0 .. points)
  int points = 0;       // Np
  double t = 0;         // time of the last row written, h
  double reached = 0;   // time the integration has reached, h: t, or inside the next interval
  double fraction = 0;  // share of the run's work done, 0 .. 1
};

struct RunCallbacks {
  // Writes the rows for time t (time 0 and each output time), after negative
  // values have been set to 0.
  std::function<void(double t, const y_type& y)> writeRows;
  // Called after each output point's rows and, inside an output interval, at
  // most once per reportPeriod (from within the integrator). It may set the
  // stop flag; an exception it throws ends the run and passes to the caller.
  std::function<void(const RunProgress&)> progress;
  std::chrono::steady_clock::duration reportPeriod = std::chrono::milliseconds(250);
};

enum class RunEnd { kCompleted, kStopped, kNumericFailure };

// The integrator of a run: the classic RKF45 with restarts at one of its speeds, or the
// stiff BDF solver.
enum class Solver { kRkf45, kBdf };

// Relative tolerance of the stiff solver by default, and the share of each
// variable's typical magnitude (StateScales) that is its absolute tolerance at
// that relative tolerance; the absolute tolerances follow the relative one.
inline constexpr double kBdfRelativeTolerance = 1e-8;
inline constexpr double kBdfAbsoluteShare = 1e-12;
// The relative tolerances a run may ask of the stiff solver, both excluded.
inline constexpr double kSmallestRelativeTolerance = 1e-14;
inline constexpr double kLargestRelativeTolerance = 1e-3;

struct SolverChoice {
  Solver solver = Solver::kRkf45;
  SpeedMode speed = SpeedMode::kNormal;              // RKF45 only
  double relativeTolerance = kBdfRelativeTolerance;  // the stiff solver only
};

struct RunResult {
  RunEnd end = RunEnd::kCompleted;
  Status status = Status::Ok();  // kNumericDifficulties after a numeric failure, else OK
  std::string failure;           // the integrator's reason for a numeric failure
  int points = 0;                // output points written after time 0
  double t = 0;                  // time of the last row written, h
  double reached = 0;  // time integrated to, h: t, or more after a stop inside an interval
  std::int64_t integratorCalls = 0;
  int crawls = 0;  // integration intervals ended at their target after 100000 evaluations
  long long evaluations = 0;
  long long steps = 0;
  long long jacobianEvaluations = 0;
};

// Runs the model from its compiled initial state `y`, which it advances in
// place: after the run it holds the state at the end, at a failure, or after a
// stop the state of the last row (an interval that the stop cut short is
// dropped, and has no row). A floating-point fault (overflow, division by
// zero, invalid operation) or an integrator that cannot meet its accuracy ends
// the run as a numeric failure; the rows written so far stand.
RunResult RunSimulation(const model_t& model, y_type& y, const SolverChoice& solver,
                        const RunCallbacks& callbacks, const std::atomic<bool>& stop);

// The loop itself, with any integrator over a system of y.size() equations.
RunResult RunOutputIntervals(Integrator& integrator, int Np, double dt, y_type& y,
                             const RunCallbacks& callbacks, const std::atomic<bool>& stop);

}  // namespace corvane
