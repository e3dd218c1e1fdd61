#pragma once

// The integrator's side of the model/solver seam: start at a time from a
// state, advance by output intervals, count the work, and say why it failed.
// The run loop knows integrators only through this interface.

#include <string>

#include "engine/step_watch.h"

namespace corvane {

struct IntegratorCounters {
  long long integratorCalls = 0;  // calls into the underlying solver
  long long steps = 0;            // accepted steps (where the solver reports them)
  long long evaluations = 0;      // derivative evaluations, those for Jacobians included
  long long jacobianEvaluations = 0;
  int crawls = 0;  // RKF45: integration intervals ended at their target after 100000 evaluations
};

// How an Advance ended: at the output time, at a stop the watch asked for
// (inside the interval), or at a failure.
enum class AdvanceEnd { kReached, kStopped, kFailed };

class Integrator {
 public:
  virtual ~Integrator() = default;

  // Starts a run at time t0 from the state y0.
  virtual void Start(double t0, const double* y0) = 0;

  // From now on the integrator tells `watch` after each step the time it has
  // reached, and stops when it asks so; nullptr: nobody watches.
  virtual void Watch(StepWatch* watch) = 0;

  // Advances y, which holds the state at time(), by one output interval of dt
  // hours; afterwards time() is the output time. At a failure, failure() says
  // why and y holds the last good state the solver had; at a stop, y holds a
  // state somewhere inside the interval and the run does not go on.
  virtual AdvanceEnd Advance(double dt, double* y) = 0;

  // The caller has changed y at time() (negative values set to 0); the run
  // goes on from that state.
  virtual void Adjusted(const double* y) = 0;

  // Share of the run's work done so far, 0 .. 1, for a progress display; also
  // while the watch is told a time inside an output interval.
  virtual double ShareDone() const = 0;

  virtual double time() const = 0;
  virtual IntegratorCounters counters() const = 0;
  virtual const std::string& failure() const = 0;
};

}  // namespace corvane
