#include "engine/rkf45.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvane {
namespace {

// Calls the derivative and counts the evaluation over the run. The time is
// handed over in full double precision: a time rounded to single precision can
// lie on the other side of a jump of the model (a pulse release, a shut-off,
// an encapsulation) than the step it belongs to, and the step then never
// passes the error test.
inline void Eval(RkfState& s, const DerivativeSystem& f, double t, const double* y, double* yp) {
  f.EvalDerivatives(t, y, yp);
  ++s.evaluations;
}

// The unit roundoff of extended precision: halved from 1e-10 until adding it to
// 1 in extended precision no longer changes 1. Each value is stored as a float.
float UnitRoundoff() {
  float u = 1e-10f;
  do {
    u = u / 2;
  } while (1.0L + static_cast<long double>(u) != 1.0L);
  return u;
}

// x^0.2 with the exponent held in extended precision.
double FifthRoot(double x) {
  return static_cast<double>(std::pow(static_cast<long double>(x), 0.2L));
}

// Whether the call can be worked on at all: at least one equation,
// non-negative tolerances and a mode |Iflag| from 1 to 8.
inline bool InputIsValid(const RkfState& s, int mflag) {
  return !(s.NEQN < 1 || s.RelErr < 0 || s.AbsErr < 0 || mflag == 0 || mflag > 8);
}

// The first call of an integration measures the unit roundoff.
inline void SetUnitRoundoff(RkfState& s) {
  s.URound = UnitRoundoff();
  s.URound26 = 26 * s.URound;
}

// Continuation of an earlier call: decides from the mode and from how the last
// call ended (Kflag) whether this one goes on. After status 4 the evaluation
// count starts again; after statuses 3, 4 and 5 the call goes back to the mode
// of the call they interrupted (Jflag). Status 3 can stop a first call before
// its first evaluation, so after it mflag becomes that mode. Returns false when
// the call returns at once: with status 8 when T is already the target (unless
// status 3 came first), and unchanged when a call after status 6 has not
// loosened its tolerances or Iflag still holds a status the caller has to
// answer.
bool ResumeContinuedCall(RkfState& s, int& mflag) {
  if (s.T == s.Tout && s.Kflag != 3) {
    s.Iflag = 8;
    return false;
  }
  bool resetCount = false;  // status 4: a new budget of evaluations
  bool resume = false;      // back to the mode of the interrupted call
  if (mflag == 2) {
    if (s.Kflag == 3 || s.INIT == 0) {
      resume = true;
    } else if (s.Kflag == 4) {
      resetCount = true;
    } else if (s.Kflag == 6 && s.RelErr <= s.SavRe && s.AbsErr <= s.SavAe) {
      return false;
    }
  } else if (s.Iflag == 3) {
    resume = true;
  } else if (s.Iflag == 4) {
    resetCount = true;
  } else if (s.Iflag == 5 && s.AbsErr > 0) {
    resume = true;
  } else {
    return false;
  }
  if (resetCount) {
    s.NFE = 0;
    if (mflag != 2) resume = true;
  }
  if (resume) {
    s.Iflag = s.Jflag;
    if (s.Kflag == 3) mflag = std::abs(s.Iflag);
  }
  return true;
}

// Remembers the mode this call runs in, to resume after status 3 or 4, and its
// tolerances, which a call after status 6 must loosen to go on.
inline void RememberCallSettings(RkfState& s) {
  s.Jflag = s.Iflag;
  s.Kflag = 0;
  s.SavRe = s.RelErr;
  s.SavAe = s.AbsErr;
}

// Raises a relative tolerance below the smallest one the arithmetic supports to
// that smallest one; the call then returns status 3 (true).
inline bool RaiseRelErrToFloor(RkfState& s) {
  const float rer = 2 * s.URound + 1e-11;
  if (s.RelErr < rer) {
    s.RelErr = rer;
    s.Iflag = 3;
    s.Kflag = 3;
    return true;
  }
  return false;
}

// The start of an integration: evaluates the derivative there and starts the
// step bookkeeping afresh. Returns false, with status 2, when the start is
// already the target.
inline bool EvaluateAtStart(RkfState& s, const DerivativeSystem& f, const double* y) {
  s.INIT = 0;
  s.KOP = 0;
  Eval(s, f, s.T, y, s.YP.data());
  s.NFE = 1;
  if (s.T == s.Tout) {
    s.Iflag = 2;
    return false;
  }
  return true;
}

// Starting step: small enough that the fifth-order term of every component
// stays within its tolerance, at most the interval d and at least 26 roundoffs
// of T or d. Without any positive tolerance it is that smallest step.
void EstimateStartingStep(RkfState& s, const double* y, float d) {
  const int neqn = s.NEQN;
  const double* YP = s.YP.data();
  s.INIT = 1;
  s.H = std::fabs(d);
  float lastPositive = 0;
  for (int k = 0; k < neqn; ++k) {
    const float tol = s.RelErr * std::fabs(y[k]) + s.AbsErr;
    if (tol > 0) {
      lastPositive = tol;
      const double slope = std::fabs(YP[k]);
      const double h = s.H;
      if (slope * (h * h * h * h * h) > tol) s.H = FifthRoot(tol / slope);
    }
  }
  if (lastPositive <= 0) s.H = 0;
  s.H = std::max(s.H, s.URound26 * std::max(std::fabs(s.T), std::fabs(static_cast<double>(d))));
  s.Jflag = s.Iflag > 0 ? 2 : -2;
}

// Counts the calls whose step is at least twice their interval d; the
// hundredth returns status 7 (true): the targets lie too close together for
// the integrator to work efficiently.
inline bool TargetsTooClose(RkfState& s, float d) {
  if (std::fabs(s.H) >= 2 * std::fabs(static_cast<double>(d))) ++s.KOP;
  if (s.KOP == 100) {
    s.KOP = 0;
    s.Iflag = 7;
    return true;
  }
  return false;
}

// Whether the interval d is within 26 roundoffs of T, too short for a step.
inline bool TooCloseToStep(const RkfState& s, float d) {
  return std::fabs(static_cast<double>(d)) <= s.URound26 * std::fabs(s.T);
}

// Bridges an interval too short for a step by one Euler extrapolation to the
// target (status 2).
void ExtrapolateToTarget(RkfState& s, const DerivativeSystem& f, double* y, float d) {
  const int neqn = s.NEQN;
  double* YP = s.YP.data();
  for (int k = 0; k < neqn; ++k)
    y[k] += d * YP[k];
  Eval(s, f, s.Tout, y, YP);
  ++s.NFE;
  s.T = s.Tout;
  s.Iflag = 2;
}

// Fits H to what remains of the interval: a remainder longer than one step but
// shorter than two is covered in two halves, one no longer than a step by a
// last step that ends on the target. Returns whether the step is the last.
inline bool FitStepToTarget(RkfState& s) {
  const float d = s.Tout - s.T;
  if (std::fabs(static_cast<double>(d)) < 2 * std::fabs(s.H)) {
    if (std::fabs(static_cast<double>(d)) > std::fabs(s.H)) {
      s.H = d / 2.0;
    } else {
      s.H = d;
      return true;
    }
  }
  return false;
}

// Takes one Fehlberg step of size H from (T, y), its solution left in F1, and
// sets est to its error relative to the tolerance: the step passes at 1 or
// less. Returns false, with status 5, where a component's error weight is
// zero: a pure relative error test on a zero solution cannot be passed.
inline bool AttemptStep(RkfState& s, const DerivativeSystem& f, const double* y, float scale,
                        float ae, float& est) {
  const int neqn = s.NEQN;
  const double* YP = s.YP.data();
  double* F1 = s.F1.data();
  double* F2 = s.F2.data();
  double* F3 = s.F3.data();
  double* F4 = s.F4.data();
  double* F5 = s.F5.data();
  FehlbergStep(f, neqn, s.T, s.H, y, YP, F1, F2, F3, F4, F5, F1);
  s.evaluations += 5;
  s.NFE += 5;

  // Error test against the mixed relative and absolute tolerance.
  float ratio = 0;
  for (int k = 0; k < neqn; ++k) {
    const double w = std::fabs(y[k]) + std::fabs(F1[k]) + ae;
    if (w <= 0) {
      s.Iflag = 5;
      return false;
    }
    const double e = std::fabs((-2090 * YP[k] + (21970 * F3[k] - 15048 * F4[k])) +
                               (22528 * F2[k] - 27360 * F5[k]));
    ratio = std::max(static_cast<double>(ratio), e / w);
  }
  est = std::fabs(s.H) * ratio * scale / 752400;
  return true;
}

// Shrinks a rejected step by at most a factor of ten. Returns false, with
// status 6, when it falls to the smallest step hmin.
inline bool ShrinkRejectedStep(RkfState& s, float est, float hmin) {
  float factor = 0.1f;
  if (est < 59049) factor = 0.9 / FifthRoot(est);
  s.H = factor * s.H;
  if (!(std::fabs(s.H) > hmin)) {
    s.Iflag = 6;
    s.Kflag = 6;
    return false;
  }
  return true;
}

// Attempts steps from T, shrinking H after each rejected one, until a step
// passes the error test; est is its error ratio, and rejected tells whether an
// attempt before it failed. Returns false when the call ends: too many
// evaluations (status 4), an impossible error test (5) or the smallest step (6).
inline bool FindAcceptableStep(RkfState& s, const DerivativeSystem& f, const double* y, float scale,
                               float ae, float hmin, float& est, bool& rejected) {
  rejected = false;
  for (;;) {
    if (s.NFE > 50000) {
      s.Iflag = 4;
      s.Kflag = 4;
      return false;
    }
    if (!AttemptStep(s, f, y, scale, ae, est)) return false;
    if (est <= 1) return true;
    rejected = true;
    if (!ShrinkRejectedStep(s, est, hmin)) return false;
  }
}

// Moves T and y to the end of the accepted step and evaluates the derivative
// there. The last step of a call ends at the target itself, so that the
// derivative carried to the next call belongs to the time the call reports;
// where the model switches at the target (a pulse, an encapsulation), a
// derivative from just before it would stall the next step.
inline void AcceptStep(RkfState& s, const DerivativeSystem& f, double* y, bool lastStep) {
  const int neqn = s.NEQN;
  const double* F1 = s.F1.data();
  s.T = lastStep ? s.Tout : s.T + s.H;
  for (int k = 0; k < neqn; ++k)
    y[k] = F1[k];
  Eval(s, f, s.T, y, s.YP.data());
  ++s.NFE;
}

// Sizes the step after an accepted one from its error ratio: at most five times
// larger, no larger if a rejection preceded it, and at least hmin.
inline void SizeNextStep(RkfState& s, float est, bool rejected, float hmin) {
  float factor = 5;
  if (est > 0.0001889568f) factor = 0.9 / FifthRoot(est);
  if (rejected) factor = std::min(factor, 1.0f);
  s.H = std::copysign(std::max(factor * std::fabs(s.H), static_cast<double>(hmin)), s.H);
}

// Steps from T to the target, adapting H after every step, and leaves the
// status in Iflag: 2 at the target, -2 after one step in one-step mode, 9 when
// the watch stops the call, or the status of a failed step.
void StepToTarget(RkfState& s, const DerivativeSystem& f, double* y) {
  const float scale = 2 / s.RelErr;
  const float ae = scale * s.AbsErr;
  for (;;) {
    const float hmin = s.URound26 * std::fabs(s.T);
    bool lastStep = FitStepToTarget(s);
    float est = 0;
    bool rejected = false;
    if (!FindAcceptableStep(s, f, y, scale, ae, hmin, est, rejected)) return;
    if (rejected) lastStep = false;
    AcceptStep(s, f, y, lastStep);
    SizeNextStep(s, est, rejected, hmin);

    if (s.watch && s.watch->Stepped(s.T)) {
      s.Iflag = 9;
      return;
    }
    if (lastStep) break;
    if (s.Iflag <= 0) {
      s.Iflag = -2;
      return;
    }
  }
  s.T = s.Tout;
  s.Iflag = 2;
}

}  // namespace

void RkfState::Start(int neqn) {
  NEQN = neqn;
  for (auto* v : {&YP, &F1, &F2, &F3, &F4, &F5})
    v->assign(static_cast<std::size_t>(std::max(neqn, 0)), 0.0);
  T = 0;
  Tout = 0;
  RelErr = 1e-7;
  AbsErr = 1e-7;
  H = 1e-5;
  Iflag = 1;
  INIT = 0;
  NFE = 0;
  KOP = 0;
  Jflag = 0;
  Kflag = 0;
  evaluations = 0;
}

void FehlbergStep(const DerivativeSystem& f, int neqn, double T, double H, const double* y,
                  const double* YP, double* F1, double* F2, double* F3, double* F4, double* F5,
                  double* S) {
  double ch = H / 4;
  for (int k = 0; k < neqn; ++k)
    F5[k] = y[k] + ch * YP[k];
  f.EvalDerivatives(T + ch, F5, F1);

  ch = 3 * H / 32;
  for (int k = 0; k < neqn; ++k)
    F5[k] = y[k] + ch * (YP[k] + 3 * F1[k]);
  f.EvalDerivatives(T + 3 * H / 8, F5, F2);

  ch = H / 2197;
  for (int k = 0; k < neqn; ++k)
    F5[k] = y[k] + ch * (1932 * YP[k] + (7296 * F2[k] - 7200 * F1[k]));
  f.EvalDerivatives(T + 12 * H / 13, F5, F3);

  ch = H / 4104;
  for (int k = 0; k < neqn; ++k)
    F5[k] = y[k] + ch * ((8341 * YP[k] - 845 * F3[k]) + (29440 * F2[k] - 32832 * F1[k]));
  f.EvalDerivatives(T + H, F5, F4);

  ch = H / 20520;
  for (int k = 0; k < neqn; ++k)
    F1[k] = y[k] + ch * ((-6080 * YP[k] + (9295 * F3[k] - 5643 * F4[k])) +
                         (41040 * F1[k] - 28352 * F2[k]));
  f.EvalDerivatives(T + H / 2, F1, F5);

  ch = H / 7618050;
  for (int k = 0; k < neqn; ++k)
    S[k] = y[k] + ch * ((902880 * YP[k] + (3855735 * F3[k] - 1371249 * F4[k])) +
                        (3953664 * F2[k] + 277020 * F5[k]));
}

void IntegrateTo(RkfState& s, const DerivativeSystem& f, double* y) {
  int mflag = std::abs(s.Iflag);
  if (!InputIsValid(s, mflag)) {
    s.Iflag = 8;
    return;
  }
  if (mflag == 1) {
    SetUnitRoundoff(s);
  } else if (!ResumeContinuedCall(s, mflag)) {
    return;
  }
  RememberCallSettings(s);
  if (RaiseRelErrToFloor(s)) return;

  const float d = s.Tout - s.T;
  if (mflag == 1 && !EvaluateAtStart(s, f, y)) return;
  if (s.INIT == 0) EstimateStartingStep(s, y, d);
  if (d < 0) s.H = -s.H;
  if (TargetsTooClose(s, d)) return;
  if (TooCloseToStep(s, d)) {
    ExtrapolateToTarget(s, f, y, d);
    return;
  }
  StepToTarget(s, f, y);
}

}  // namespace corvane
