#include "engine/bdf_integrator.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/exception_failure.h"
#include "engine/serial_vector_ops.h"
#include "engine/sundials_compat.h"
#include "engine/switch_times.h"

namespace corvane {
namespace {

using sundials::Real;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Steps the solver may take towards one target before it gives up; far more
// than a century of simulated time needs.
constexpr long kMaxSteps = 200000;

// What a callback tells CVODE: go on, try a smaller step, or give up.
constexpr int kGoOn = 0;
constexpr int kRecoverable = 1;
constexpr int kFatal = -1;

int RightHandSide(Real t, N_Vector y, N_Vector yp, void* data) noexcept {
  return static_cast<BdfIntegrator*>(data)->Evaluate(t, N_VGetArrayPointer(y),
                                                     N_VGetArrayPointer(yp));
}

int Jacobian(Real t, N_Vector y, N_Vector fy, SUNMatrix J, void* data, N_Vector tmp1, N_Vector tmp2,
             N_Vector) noexcept {
  return static_cast<BdfIntegrator*>(data)->Jacobian(
      t, N_VGetArrayPointer(y), N_VGetArrayPointer(fy), SUNSparseMatrix_IndexPointers(J),
      SUNSparseMatrix_IndexValues(J), SUNSparseMatrix_Data(J), N_VGetArrayPointer(tmp1),
      N_VGetArrayPointer(tmp2));
}

int SensitivityRightHandSide(int, Real t, N_Vector y, N_Vector yp, int i, N_Vector s,
                             N_Vector sp, void* data, N_Vector tmp1, N_Vector tmp2) noexcept {
  return static_cast<BdfIntegrator*>(data)->EvaluateSensitivity(
      i, t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp), N_VGetArrayPointer(s),
      N_VGetArrayPointer(sp), N_VGetArrayPointer(tmp1), N_VGetArrayPointer(tmp2));
}

// CVODE's name of a return code (a string it allocates).
std::string FlagName(int flag) {
  const std::unique_ptr<char, decltype(&std::free)> name(CVodeGetReturnFlagName(flag), &std::free);
  return name ? name.get() : "code " + std::to_string(flag);
}

std::string TooManySteps(double tout) {
  // %g's form, with the point whatever the locale.
  char time[32];
  const auto written = std::to_chars(time, time + sizeof time, tout, std::chars_format::general, 6);
  return std::to_string(kMaxSteps) +
         " steps without reaching t = " + std::string(time, written.ptr) + " h";
}

// A stretch shorter than this (relative to the time) is a rounding error
// between a switch time and an output time: it is not integrated.
bool Negligible(double from, double to) {
  return std::isfinite(to) && to - from <= 1e-12 * std::max(1.0, std::fabs(to));
}

}  // namespace

// The CVODE objects of one integrator, released together (each release
// accepts an object that was never made).
struct BdfIntegrator::Solver {
  SUNContext context = nullptr;
  N_Vector y = nullptr;
  N_Vector absoluteTolerances = nullptr;  // a view of the settings' tolerances
  SUNMatrix jacobian = nullptr;
  SUNLinearSolver linearSolver = nullptr;
  void* memory = nullptr;
  int parameters = 0;  // the sensitivities' vectors below, one per parameter
  N_Vector* sensitivities = nullptr;
  N_Vector* sensitivityTolerances = nullptr;

  ~Solver() {
    CVodeFree(&memory);
    if (sensitivities) N_VDestroyVectorArray(sensitivities, parameters);
    if (sensitivityTolerances) N_VDestroyVectorArray(sensitivityTolerances, parameters);
    SUNLinSolFree(linearSolver);
    SUNMatDestroy(jacobian);
    N_VDestroy(absoluteTolerances);
    N_VDestroy(y);
    SUNContext_Free(&context);
  }
};

BdfIntegrator::BdfIntegrator(const DerivativeSystem& f, BdfSettings settings,
                             const SensitivitySystem* sensitivities)
    : f_(f),
      sensitivities_(sensitivities),
      settings_(std::move(settings)),
      solver_(std::make_unique<Solver>()) {
  const int n = f_.size();
  settings_.absoluteTolerances.resize(n, settings_.relativeTolerance);
  std::vector<double> magnitudes(n);
  for (int i = 0; i < n; ++i)
    magnitudes[i] = settings_.absoluteTolerances[i] / settings_.relativeTolerance;
  try {
    // Ascending, each once; a run starts at 0, so nothing at or before it.
    switches_ = SwitchesAfterStart(f_);
    pattern_ = ProbeJacobianPattern(f_, magnitudes, settings_.duration);
  } catch (...) {
    setupFailure_ = ExceptionFailure(
        "the stiff solver could not be set up: probing the Jacobian's pattern failed",
        std::current_exception());
    return;
  }
  setupFailure_ = SetUp();
}

BdfIntegrator::~BdfIntegrator() = default;

std::string BdfIntegrator::SetupFailure(const char* call, const std::string& detail) const {
  return "the stiff solver could not be set up: " + std::string(call) + " failed (" +
         (error_.empty() ? detail : error_) + ")";
}

std::string BdfIntegrator::SetUp() {
  Solver& s = *solver_;
  const int n = f_.size();
  std::string failure;
  // Each call in order; the first that fails gives the reason.
  const auto ok = [&](const char* call, int code) {
    if (code != 0) failure = SetupFailure(call, "code " + std::to_string(code));
    return code == 0;
  };
  const auto made = [&](const char* call, const void* object) {
    if (!object) failure = SetupFailure(call, "nothing made");
    return object != nullptr;
  };
  const bool ready =
      ok("SUNContext_Create", sundials::CreateContext(&s.context)) &&
      made("N_VNew_Serial", s.y = WithFastVectorOps(N_VNew_Serial(n, s.context))) &&
      made("N_VMake_Serial", s.absoluteTolerances = N_VMake_Serial(
                                 n, settings_.absoluteTolerances.data(), s.context)) &&
      made("SUNSparseMatrix",
           s.jacobian = SUNSparseMatrix(n, n, pattern_.nonzeros(), CSC_MAT, s.context)) &&
      made("SUNLinSol_KLU", s.linearSolver = SUNLinSol_KLU(s.y, s.jacobian, s.context)) &&
      made("CVodeCreate", s.memory = CVodeCreate(CV_BDF, s.context)) &&
      ok("taking over the error messages",
         sundials::KeepErrorMessages(s.context, s.memory, &error_)) &&
      ok("CVodeInit", CVodeInit(s.memory, RightHandSide, 0, s.y)) &&
      ok("CVodeSetUserData", CVodeSetUserData(s.memory, this)) &&
      ok("CVodeSVtolerances",
         CVodeSVtolerances(s.memory, settings_.relativeTolerance, s.absoluteTolerances)) &&
      ok("CVodeSetLinearSolver", CVodeSetLinearSolver(s.memory, s.linearSolver, s.jacobian)) &&
      ok("CVodeSetJacFn", CVodeSetJacFn(s.memory, corvane::Jacobian));
  if (!ready) return failure;
  return parameterCount() > 0 ? SetUpSensitivities() : std::string();
}

std::string BdfIntegrator::SetUpSensitivities() {
  Solver& s = *solver_;
  const int n = f_.size();
  const int p = parameterCount();
  s.parameters = p;
  s.sensitivities = N_VCloneVectorArray(p, s.y);
  s.sensitivityTolerances = N_VCloneVectorArray(p, s.y);
  if (!s.sensitivities || !s.sensitivityTolerances)
    return SetupFailure("N_VCloneVectorArray", "nothing made");
  // A sensitivity times its parameter's size is judged as the state is.
  for (int i = 0; i < p; ++i) {
    N_VConst(0, s.sensitivities[i]);
    double* tolerances = N_VGetArrayPointer(s.sensitivityTolerances[i]);
    for (int j = 0; j < n; ++j)
      tolerances[j] = settings_.absoluteTolerances[j] / sensitivities_->parameterScale(i);
  }
  std::string failure;
  const auto ok = [&](const char* call, int code) {
    if (code != 0) failure = SetupFailure(call, "code " + std::to_string(code));
    return code == 0;
  };
  const bool ready =
      ok("CVodeSensInit1",
         CVodeSensInit1(s.memory, p, CV_STAGGERED, SensitivityRightHandSide, s.sensitivities)) &&
      ok("CVodeSensSVtolerances", CVodeSensSVtolerances(s.memory, settings_.relativeTolerance,
                                                        s.sensitivityTolerances)) &&
      ok("CVodeSetSensErrCon",
         CVodeSetSensErrCon(s.memory, settings_.sensitivityErrorControl ? SUNTRUE : SUNFALSE));
  return ready ? std::string() : failure;
}

void BdfIntegrator::SetInitialSensitivities(const double* s0) {
  if (!solver_->sensitivities) return;
  const int n = f_.size();
  for (int i = 0; i < solver_->parameters; ++i)
    std::copy(s0 + i * n, s0 + (i + 1) * n, N_VGetArrayPointer(solver_->sensitivities[i]));
}

const double* BdfIntegrator::sensitivity(int i) const {
  return N_VGetArrayPointer(solver_->sensitivities[i]);
}

std::string BdfIntegrator::LibraryReason(int flag) const {
  return error_.empty() ? FlagName(flag) : error_;
}

AdvanceEnd BdfIntegrator::Fail(std::string reason) {
  failure_ = std::move(reason);
  return AdvanceEnd::kFailed;
}

int BdfIntegrator::Evaluate(double t, const double* y, double* yp) noexcept {
  try {
    f_.EvalDerivatives(std::clamp(t, low_, high_), y, yp);
  } catch (...) {
    // No exception may cross the C library; the call that started it reports it.
    thrown_ = std::current_exception();
    return kFatal;
  }
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (!std::isfinite(yp[i])) return kRecoverable;
  return kGoOn;
}

int BdfIntegrator::EvaluateSensitivity(int i, double t, const double* y, const double* yp,
                                       const double* s, double* out, double* work1,
                                       double* work2) noexcept {
  try {
    sensitivities_->EvalSensitivity(i, std::clamp(t, low_, high_), y, yp, s, out, work1, work2);
  } catch (...) {
    thrown_ = std::current_exception();
    return kFatal;
  }
  for (int j = 0, n = f_.size(); j < n; ++j)
    if (!std::isfinite(out[j])) return kRecoverable;
  return kGoOn;
}

int BdfIntegrator::Jacobian(double t, const double* y, const double* fy, sunindextype* starts,
                            sunindextype* rows, double* values, double* shifted,
                            double* shiftedRates) noexcept {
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
    if (const int code = Evaluate(t, shifted, shiftedRates); code != kGoOn) return code;
    for (int j : group) {
      const double step = shifted[j] - y[j];
      for (int k = pattern_.columnStarts[j]; k < pattern_.columnStarts[j + 1]; ++k)
        values[k] = (shiftedRates[rows[k]] - fy[rows[k]]) / step;
      shifted[j] = y[j];
    }
  }
  return kGoOn;
}

void BdfIntegrator::EnterStretch(double t) {
  while (nextSwitch_ < switches_.size() && switches_[nextSwitch_] <= t)
    ++nextSwitch_;
  low_ = nextSwitch_ > 0 ? std::nextafter(switches_[nextSwitch_ - 1], kInfinity) : -kInfinity;
  high_ = nextSwitch_ < switches_.size() ? std::nextafter(switches_[nextSwitch_], -kInfinity)
                                         : kInfinity;
}

bool BdfIntegrator::Restart(double t, const double* y) {
  done_ = counters();
  std::copy(y, y + f_.size(), N_VGetArrayPointer(solver_->y));
  error_.clear();
  if (const int flag = CVodeReInit(solver_->memory, t, solver_->y); flag != CV_SUCCESS) {
    Fail("restarting the stiff solver failed: " + LibraryReason(flag));
    return false;
  }
  // The sensitivities go on from their values at t: a switch time does not
  // depend on the parameters.
  if (solver_->sensitivities)
    if (const int flag = CVodeSensReInit(solver_->memory, CV_STAGGERED, solver_->sensitivities);
        flag != CV_SUCCESS) {
      Fail("restarting the stiff solver's sensitivities failed: " + LibraryReason(flag));
      return false;
    }
  t_ = t;
  reached_ = t;
  EnterStretch(t);
  return true;
}

void BdfIntegrator::Start(double t0, const double* y0) {
  nextSwitch_ = 0;
  done_ = {};
  t_ = t0;
  reached_ = t0;
  failure_ = setupFailure_;
  if (failure_.empty()) Restart(t0, y0);
  done_ = {};
}

AdvanceEnd BdfIntegrator::IntegrateTo(double tout, double tstop, double* y) {
  Solver& s = *solver_;
  error_.clear();
  // Set on every call: a stop time once reached is not cleared by a restart.
  if (const int flag =
          CVodeSetStopTime(s.memory, std::min(tstop, std::numeric_limits<double>::max()));
      flag != CV_SUCCESS)
    return Fail("setting the stiff solver's stop time failed: " + LibraryReason(flag));
  thrown_ = nullptr;
  // One step per call of the library, so that the watch is asked between
  // steps. The loop ends as the library's own loop to tout does: with the
  // interpolant at tout once a step has reached it, else at the stop time.
  int flag = CV_SUCCESS;
  Real tn = 0;
  for (long steps = 0;; ++steps) {
    CVodeGetCurrentTime(s.memory, &tn);
    if (tn >= tout) {
      flag = CVodeGetDky(s.memory, tout, 0, s.y);
      tn = tout;
      break;
    }
    if (flag == CV_TSTOP_RETURN) break;  // a rounding error short of tout, at the stop time
    if (steps == kMaxSteps) return Fail(TooManySteps(tout));
    Real reached = tn;
    flag = CVode(s.memory, tout, s.y, &reached, CV_ONE_STEP);
    ++done_.integratorCalls;
    if (flag < 0) break;
    // A step may pass tout, which is read off the interpolant: tout is reached.
    reached_ = std::min(reached, tout);
    // A stop seen after the step that reaches tout keeps the interval: its
    // row is written and the run ends after it.
    if (watch_ && watch_->Stepped(reached_) && reached_ < tout) return AdvanceEnd::kStopped;
  }
  const double* values = N_VGetArrayPointer(s.y);
  std::copy(values, values + f_.size(), y);
  if (thrown_) return Fail(ExceptionFailure(kDerivativeFailed, thrown_));
  if (flag < 0) return Fail(LibraryReason(flag));
  if (s.sensitivities)
    if (const int read = CVodeGetSensDky(s.memory, tn, 0, s.sensitivities); read != CV_SUCCESS)
      return Fail("reading the sensitivities failed: " + LibraryReason(read));
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (!std::isfinite(y[i])) return Fail("the solution is not finite");
  return AdvanceEnd::kReached;
}

AdvanceEnd BdfIntegrator::Advance(double dt, double* y) {
  if (!failure_.empty()) return AdvanceEnd::kFailed;
  const double target = t_ + dt;
  for (;;) {
    const double next = nextSwitch_ < switches_.size() ? switches_[nextSwitch_] : kInfinity;
    if (next > target && !Negligible(target, next)) {
      // No switch before the output time: read it off the interpolant, never
      // stepping past the next switch.
      if (!Negligible(t_, target))
        if (const AdvanceEnd end = IntegrateTo(target, next, y); end != AdvanceEnd::kReached)
          return end;
      t_ = target;
      return AdvanceEnd::kReached;
    }
    // Stop exactly at the switch and start afresh on its other side. A switch
    // within a rounding error of the output time counts as falling on it.
    const double stop = next;
    if (!Negligible(t_, stop))
      if (const AdvanceEnd end = IntegrateTo(stop, stop, y); end != AdvanceEnd::kReached)
        return end;
    if (!Restart(stop, y)) return AdvanceEnd::kFailed;
    if (stop >= target || Negligible(stop, target)) {
      t_ = target;
      return AdvanceEnd::kReached;
    }
  }
}

void BdfIntegrator::Adjusted(const double* y) {
  if (!failure_.empty()) return;
  const double* values = N_VGetArrayPointer(solver_->y);
  for (int i = 0, n = f_.size(); i < n; ++i)
    if (values[i] < -settings_.absoluteTolerances[i]) {
      Restart(t_, y);  // a failure shows in the next Advance
      return;
    }
}

double BdfIntegrator::ShareDone() const {
  return settings_.duration > 0 ? std::clamp(std::max(t_, reached_) / settings_.duration, 0.0, 1.0)
                                : 1.0;
}

IntegratorCounters BdfIntegrator::counters() const {
  IntegratorCounters c = done_;
  if (!setupFailure_.empty()) return c;
  long steps = 0, evaluations = 0, jacobians = 0, sensitivityEvaluations = 0;
  // Queries of a solver that was set up; each leaves its count at 0 if it fails.
  CVodeGetNumSteps(solver_->memory, &steps);
  CVodeGetNumRhsEvals(solver_->memory, &evaluations);
  CVodeGetNumJacEvals(solver_->memory, &jacobians);
  if (solver_->sensitivities) CVodeGetSensNumRhsEvals(solver_->memory, &sensitivityEvaluations);
  c.steps += steps;
  // Each sensitivity right-hand side evaluates the derivative three times
  // (four where the model is not linear in its state).
  c.evaluations += evaluations + jacobians * static_cast<long>(pattern_.groups.size()) +
                   (f_.linearInState() ? 3 : 4) * sensitivityEvaluations;
  c.jacobianEvaluations += jacobians;
  return c;
}

}  // namespace corvane
