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
  const int neqn = s.NEQN;
  int mflag = std::abs(s.Iflag);

  // Input check.
  if (neqn < 1 || s.RelErr < 0 || s.AbsErr < 0 || mflag == 0 || mflag > 8) {
    s.Iflag = 8;
    return;
  }

  if (mflag == 1) {
    s.URound = UnitRoundoff();
    s.URound26 = 26 * s.URound;
  } else {
    // Continuation of an earlier call.
    if (s.T == s.Tout && s.Kflag != 3) {
      s.Iflag = 8;
      return;
    }
    bool resetCount = false;  // 4a
    bool resume = false;      // 4b
    if (mflag == 2) {
      if (s.Kflag == 3 || s.INIT == 0) {
        resume = true;
      } else if (s.Kflag == 4) {
        resetCount = true;
      } else if (s.Kflag == 6 && s.RelErr <= s.SavRe && s.AbsErr <= s.SavAe) {
        return;
      }
    } else if (s.Iflag == 3) {
      resume = true;
    } else if (s.Iflag == 4) {
      resetCount = true;
    } else if (s.Iflag == 5 && s.AbsErr > 0) {
      resume = true;
    } else {
      return;
    }
    if (resetCount) {
      s.NFE = 0;
      if (mflag != 2) resume = true;
    }
    if (resume) {
      s.Iflag = s.Jflag;
      if (s.Kflag == 3) mflag = std::abs(s.Iflag);
    }
  }

  s.Jflag = s.Iflag;
  s.Kflag = 0;
  s.SavRe = s.RelErr;
  s.SavAe = s.AbsErr;

  // Smallest relative tolerance the arithmetic supports.
  const float rer = 2 * s.URound + 1e-11;
  if (s.RelErr < rer) {
    s.RelErr = rer;
    s.Iflag = 3;
    s.Kflag = 3;
    return;
  }

  double* YP = s.YP.data();
  float d = s.Tout - s.T;

  if (mflag == 1) {
    s.INIT = 0;
    s.KOP = 0;
    Eval(s, f, s.T, y, YP);
    s.NFE = 1;
    if (s.T == s.Tout) {
      s.Iflag = 2;
      return;
    }
  }

  if (s.INIT == 0) {
    // Starting step: small enough that the fifth-order term of every component
    // stays within its tolerance.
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

  if (d < 0) s.H = -s.H;

  if (std::fabs(s.H) >= 2 * std::fabs(static_cast<double>(d))) ++s.KOP;
  if (s.KOP == 100) {
    s.KOP = 0;
    s.Iflag = 7;
    return;
  }

  if (std::fabs(static_cast<double>(d)) <= s.URound26 * std::fabs(s.T)) {
    // Too close to the target to step: extrapolate.
    for (int k = 0; k < neqn; ++k)
      y[k] += d * YP[k];
    Eval(s, f, s.Tout, y, YP);
    ++s.NFE;
    s.T = s.Tout;
    s.Iflag = 2;
    return;
  }

  bool lastStep = false;
  const float scale = 2 / s.RelErr;
  const float ae = scale * s.AbsErr;
  double* F1 = s.F1.data();
  double* F2 = s.F2.data();
  double* F3 = s.F3.data();
  double* F4 = s.F4.data();
  double* F5 = s.F5.data();

  for (;;) {
    bool stepFailed = false;
    const float hmin = s.URound26 * std::fabs(s.T);
    d = s.Tout - s.T;
    if (std::fabs(static_cast<double>(d)) < 2 * std::fabs(s.H)) {
      if (std::fabs(static_cast<double>(d)) > std::fabs(s.H)) {
        s.H = d / 2.0;
      } else {
        lastStep = true;
        s.H = d;
      }
    }

    float est = 0;
    for (;;) {
      if (s.NFE > 50000) {
        s.Iflag = 4;
        s.Kflag = 4;
        return;
      }
      FehlbergStep(f, neqn, s.T, s.H, y, YP, F1, F2, F3, F4, F5, F1);
      s.evaluations += 5;
      s.NFE += 5;

      // Error test against the mixed relative and absolute tolerance.
      float ratio = 0;
      for (int k = 0; k < neqn; ++k) {
        const double w = std::fabs(y[k]) + std::fabs(F1[k]) + ae;
        if (w <= 0) {
          s.Iflag = 5;
          return;
        }
        const double e = std::fabs((-2090 * YP[k] + (21970 * F3[k] - 15048 * F4[k])) +
                                   (22528 * F2[k] - 27360 * F5[k]));
        ratio = std::max(static_cast<double>(ratio), e / w);
      }
      est = std::fabs(s.H) * ratio * scale / 752400;
      if (est <= 1) break;

      // Rejected: shrink the step by at most a factor of ten.
      stepFailed = true;
      lastStep = false;
      float factor = 0.1f;
      if (est < 59049) factor = 0.9 / FifthRoot(est);
      s.H = factor * s.H;
      if (!(std::fabs(s.H) > hmin)) {
        s.Iflag = 6;
        s.Kflag = 6;
        return;
      }
    }

    // Accepted. The last step of a call ends at the target itself, so that the
    // derivative carried to the next call belongs to the time the call reports;
    // where the model switches at the target (a pulse, an encapsulation), a
    // derivative from just before it would stall the next step.
    s.T = lastStep ? s.Tout : s.T + s.H;
    for (int k = 0; k < neqn; ++k)
      y[k] = F1[k];
    Eval(s, f, s.T, y, YP);
    ++s.NFE;

    float factor = 5;
    if (est > 0.0001889568f) factor = 0.9 / FifthRoot(est);
    if (stepFailed) factor = std::min(factor, 1.0f);
    s.H = std::copysign(std::max(factor * std::fabs(s.H), static_cast<double>(hmin)), s.H);

    if (s.watch && s.watch->Stepped(s.T)) {
      s.Iflag = 9;
      return;
    }
    if (lastStep) break;
    if (s.Iflag > 0) continue;
    s.Iflag = -2;
    return;
  }

  s.T = s.Tout;
  s.Iflag = 2;
}

}  // namespace corvane
