#include "engine/bdf_integrator.h"

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/switch_times.h"

namespace corvane {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Steps one call of the solver may take before it gives up; far more than a
// century of simulated time needs.
constexpr long kMaxSteps = 200000;

int RightHandSide(double t, N_Vector y, N_Vector yp, void* data) {
  return static_cast<BdfIntegrator*>(data)->Evaluate(t, N_VGetArrayPointer(y),
                                                     N_VGetArrayPointer(yp));
}

int Jacobian(double t, N_Vector y, N_Vector fy, SUNMatrix J, void* data, N_Vector tmp1,
             N_Vector tmp2, N_Vector) {
  return static_cast<BdfIntegrator*>(data)->Jacobian(
      t, N_VGetArrayPointer(y), N_VGetArrayPointer(fy), SUNSparseMatrix_IndexPointers(J),
      SUNSparseMatrix_IndexValues(J), SUNSparseMatrix_Data(J), N_VGetArrayPointer(tmp1),
      N_VGetArrayPointer(tmp2));
}

void KeepErrorMessage(int, const char*, const char*, char* message, void* data) {
  static_cast<BdfIntegrator*>(data)->RecordError(message);
}

// A stretch shorter than this (relative to the time) is a rounding error
// between a switch time and an output time: it is not integrated.
bool Negligible(double from, double to) {
  return std::isfinite(to) && to - from <= 1e-12 * std::max(1.0, std::fabs(to));
}

}  // namespace

// The CVODE objects of one integrator, released together.
struct BdfIntegrator::Solver {
  SUNContext context = nullptr;
  N_Vector y = nullptr;
  N_Vector absoluteTolerances = nullptr;
  SUNMatrix jacobian = nullptr;
  SUNLinearSolver linearSolver = nullptr;
  void* memory = nullptr;

  ~Solver() {
    CVodeFree(&memory);
    SUNLinSolFree(linearSolver);
    SUNMatDestroy(jacobian);
    N_VDestroy(absoluteTolerances);
    N_VDestroy(y);
    SUNContext_Free(&context);
  }
};

BdfIntegrator::BdfIntegrator(const DerivativeSystem& f, BdfSettings settings)
    : f_(f), settings_(std::move(settings)), solver_(std::make_unique<Solver>()) {
  // Ascending, each once; a run starts at 0, so nothing at or before it.
  switches_ = SwitchesAfterStart(f_);
  const int n = f_.size();
  settings_.absoluteTolerances.resize(n, settings_.relativeTolerance);
  std::vector<double> magnitudes(n);
  for (int i = 0; i < n; ++i)
    magnitudes[i] = settings_.absoluteTolerances[i] / settings_.relativeTolerance;
  pattern_ = ProbeJacobianPattern(f_, magnitudes, settings_.duration);

  Solver& s = *solver_;
  SUNContext_Create(nullptr, &s.context);
  s.y = N_VNew_Serial(n, s.context);
  s.absoluteTolerances = N_VNew_Serial(n, s.context);
  std::copy(settings_.absoluteTolerances.begin(), settings_.absoluteTolerances.end(),
            N_VGetArrayPointer(s.absoluteTolerances));
  s.jacobian = SUNSparseMatrix(n, n, pattern_.nonzeros(), CSC_MAT, s.context);
  s.linearSolver = SUNLinSol_KLU(s.y, s.jacobian, s.context);
  s.memory = CVodeCreate(CV_BDF, s.context);
  CVodeSetErrHandlerFn(s.memory, KeepErrorMessage, this);
  CVodeInit(s.memory, RightHandSide, 0, s.y);
  CVodeSetUserData(s.memory, this);
  CVodeSVtolerances(s.memory, settings_.relativeTolerance, s.absoluteTolerances);
  CVodeSetLinearSolver(s.memory, s.linearSolver, s.jacobian);
  CVodeSetJacFn(s.memory, corvane::Jacobian);
  CVodeSetMaxNumSteps(s.memory, kMaxSteps);
}

BdfIntegrator::~BdfIntegrator() = default;

int BdfIntegrator::Evaluate(double t, const double* y, double* yp) {
  f_.EvalDerivatives(std::clamp(t, low_, high_), y, yp);
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (!std::isfinite(yp[i])) return 1;  // recoverable: the solver tries a smaller step
  return 0;
}

int BdfIntegrator::Jacobian(double t, const double* y, const double* fy, sunindextype* starts,
                            sunindextype* rows, double* values, double* shifted,
                            double* shiftedRates) {
  // Differences of one evaluation per group of columns, with steps of about
  // the square root of the unit roundoff relative to each variable's scale.
  const double root = std::sqrt(std::numeric_limits<double>::epsilon());
  const int n = f_.size();
  std::copy(pattern_.columnStarts.begin(), pattern_.columnStarts.end(), starts);
  std::copy(pattern_.rows.begin(), pattern_.rows.end(), rows);
  std::copy(y, y + n, shifted);
  for (const std::vector<int>& group : pattern_.groups) {
    for (int j : group) {
      const double scale = settings_.absoluteTolerances[j] / settings_.relativeTolerance;
      shifted[j] = y[j] + root * std::max(std::fabs(y[j]), scale);
    }
    if (Evaluate(t, shifted, shiftedRates) != 0) return 1;
    for (int j : group) {
      const double step = shifted[j] - y[j];
      for (int k = pattern_.columnStarts[j]; k < pattern_.columnStarts[j + 1]; ++k)
        values[k] = (shiftedRates[rows[k]] - fy[rows[k]]) / step;
      shifted[j] = y[j];
    }
  }
  return 0;
}

void BdfIntegrator::EnterStretch(double t) {
  while (nextSwitch_ < switches_.size() && switches_[nextSwitch_] <= t)
    ++nextSwitch_;
  low_ = nextSwitch_ > 0 ? std::nextafter(switches_[nextSwitch_ - 1], kInfinity) : -kInfinity;
  high_ = nextSwitch_ < switches_.size() ? std::nextafter(switches_[nextSwitch_], -kInfinity)
                                         : kInfinity;
}

void BdfIntegrator::Restart(double t, const double* y) {
  done_ = counters();
  std::copy(y, y + f_.size(), N_VGetArrayPointer(solver_->y));
  CVodeReInit(solver_->memory, t, solver_->y);
  t_ = t;
  EnterStretch(t);
}

void BdfIntegrator::Start(double t0, const double* y0) {
  nextSwitch_ = 0;
  done_ = {};
  failure_.clear();
  Restart(t0, y0);
  done_ = {};
}

bool BdfIntegrator::IntegrateTo(double tout, double tstop, double* y) {
  Solver& s = *solver_;
  // Set on every call: a stop time once reached is not cleared by a restart.
  CVodeSetStopTime(s.memory, std::min(tstop, std::numeric_limits<double>::max()));
  double reached = t_;
  error_.clear();
  const int flag = CVode(s.memory, tout, s.y, &reached, CV_NORMAL);
  ++done_.integratorCalls;
  const double* values = N_VGetArrayPointer(s.y);
  std::copy(values, values + f_.size(), y);
  if (flag < 0) {
    failure_ = error_.empty() ? CVodeGetReturnFlagName(flag) : error_;
    return false;
  }
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (!std::isfinite(y[i])) {
      failure_ = "the solution is not finite";
      return false;
    }
  return true;
}

bool BdfIntegrator::Advance(double dt, double* y) {
  const double target = t_ + dt;
  for (;;) {
    const double next = nextSwitch_ < switches_.size() ? switches_[nextSwitch_] : kInfinity;
    if (next > target && !Negligible(target, next)) {
      // No switch before the output time: read it off the interpolant, never
      // stepping past the next switch.
      if (!Negligible(t_, target) && !IntegrateTo(target, next, y)) return false;
      t_ = target;
      return true;
    }
    // Stop exactly at the switch and start afresh on its other side. A switch
    // within a rounding error of the output time counts as falling on it.
    const double stop = next;
    if (!Negligible(t_, stop) && !IntegrateTo(stop, stop, y)) return false;
    Restart(stop, y);
    if (stop >= target || Negligible(stop, target)) {
      t_ = target;
      return true;
    }
  }
}

void BdfIntegrator::Adjusted(const double* y) {
  const double* atol = N_VGetArrayPointer(solver_->absoluteTolerances);
  const double* values = N_VGetArrayPointer(solver_->y);
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (values[i] < -atol[i]) {
      Restart(t_, y);
      return;
    }
}

double BdfIntegrator::ShareDone() const {
  return settings_.duration > 0 ? std::clamp(t_ / settings_.duration, 0.0, 1.0) : 1.0;
}

IntegratorCounters BdfIntegrator::counters() const {
  IntegratorCounters c = done_;
  long steps = 0, evaluations = 0, jacobians = 0, jacobianEvaluations = 0;
  CVodeGetNumSteps(solver_->memory, &steps);
  CVodeGetNumRhsEvals(solver_->memory, &evaluations);
  CVodeGetNumJacEvals(solver_->memory, &jacobians);
  jacobianEvaluations = jacobians * static_cast<long>(pattern_.groups.size());
  c.steps += steps;
  c.evaluations += evaluations + jacobianEvaluations;
  c.jacobianEvaluations += jacobians;
  return c;
}

}  // namespace corvane
