#pragma once

// The Runge-Kutta-Fehlberg 4(5) integrator: a fixed step (FehlbergStep) and a
// step-size controlled driver (IntegrateTo) that keeps its state between calls
// in RkfState. Status codes are returned in Iflag:
//   2 Tout reached, -2 one step taken (one-step mode), 3 RelErr raised to the
//   minimum, 4 too many derivative evaluations, 5 pure relative error test
//   impossible, 6 step size fell to the minimum, 7 targets too close together
//   (KOP reached 100), 8 invalid input, 9 stopped by the watch after an
//   accepted step (T is where the integration stopped).

#include <vector>

#include "engine/derivative_system.h"
#include "engine/step_watch.h"

namespace corvane {

struct RkfState {
  int NEQN = 0;
  int Iflag = 1;    // mode on input, status on return
  int NFE = 0;      // derivative evaluations since the last reset
  int KOP = 0;      // calls whose step was at least twice the remaining interval
  int INIT = 0;     // 1 once the starting step has been estimated
  int Jflag = 0;    // mode to resume after status 3 or 4
  int Kflag = 0;    // condition of the last return: 0, 3, 4 or 6
  double T = 0;     // current time, h
  double Tout = 0;  // target time of the call, h
  double H = 1e-5;  // step size, carried from call to call
  double RelErr = 1e-7;
  double AbsErr = 1e-7;
  double SavRe = 0;
  double SavAe = 0;
  std::vector<double> YP, F1, F2, F3, F4, F5;
  float URound = 0;    // unit roundoff
  float URound26 = 0;  // 26 times the unit roundoff
  // Told the time after each accepted step; may ask to stop (status 9).
  StepWatch* watch = nullptr;

  // Allocates the derivative and stage vectors (zero-filled) and sets the
  // start values of a run: T = 0, tolerances 1e-7, H = 1e-5, Iflag = 1, INIT = 0.
  void Start(int neqn);

  // Total derivative evaluations over the run (NFE is reset after status 4).
  long long evaluations = 0;
};

// One Fehlberg step of size H from (T, y), with YP the derivative there. Writes
// the fifth-order solution at T + H into S, which may be F1.
void FehlbergStep(const DerivativeSystem& f, int neqn, double T, double H, const double* y,
                  const double* YP, double* F1, double* F2, double* F3, double* F4, double* F5,
                  double* S);

// Advances y and state.T towards state.Tout; the status is left in state.Iflag.
void IntegrateTo(RkfState& state, const DerivativeSystem& f, double* y);

}  // namespace corvane
