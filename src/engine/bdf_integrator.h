#pragma once

// The stiff integrator behind the seam: SUNDIALS CVODES with variable-order BDF
// and Newton iteration on a sparse direct linear solver (KLU), the Jacobian
// found by grouped difference quotients on its probed pattern. It stops exactly
// at every time where the model's right-hand side jumps and restarts there,
// and reads the output times off its interpolant in between. It takes one
// step per call of the library, so that the run's watch sees every step.
// Given sensitivity equations, it solves them beside the state (staggered
// corrector, the same Newton matrix) with their errors under control too.
//
// Nothing here crashes a run: a setup call of the library that fails, a
// derivative that throws (caught before it reaches the library) and a solver
// that gives up all end the run as a failure with its reason.

#include <sundials/sundials_types.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/derivative_system.h"
#include "engine/integrator.h"
#include "engine/jacobian_pattern.h"
#include "engine/sensitivity_system.h"

namespace corvane {

struct BdfSettings {
  double relativeTolerance = 1e-8;
  // One per state variable.
  std::vector<double> absoluteTolerances;
  // The run's duration, h: for the share of work done, and the times at
  // which the Jacobian's pattern is probed.
  double duration = 1;
  // With sensitivity equations: their errors are controlled as the state's
  // are. Without, they ride on the state's steps: cheaper, and accurate
  // enough to steer a search.
  bool sensitivityErrorControl = true;
};

class BdfIntegrator final : public Integrator {
 public:
  // `f` (and `sensitivities`, when given) must outlive the integrator. A
  // setup that fails is reported by the first Advance, with failure() saying
  // which call failed and why.
  BdfIntegrator(const DerivativeSystem& f, BdfSettings settings,
                const SensitivitySystem* sensitivities = nullptr);
  ~BdfIntegrator() override;

  void Start(double t0, const double* y0) override;
  // With sensitivity equations: their values at the start, parameter after
  // parameter (each of the state's size); to be set before Start, 0 else.
  void SetInitialSensitivities(const double* s0);
  // Parameter i's sensitivities at time() (after Start or an Advance that
  // reached its output time).
  const double* sensitivity(int i) const;
  // The watch is asked after every step of the solver.
  void Watch(StepWatch* watch) override { watch_ = watch; }
  // Fails from the first failure on, until the next Start.
  AdvanceEnd Advance(double dt, double* y) override;
  // Negative values within their absolute tolerance are noise of the solver
  // and are left to it; a larger change restarts it from y.
  void Adjusted(const double* y) override;
  double ShareDone() const override;

  double time() const override { return t_; }
  IntegratorCounters counters() const override;
  const std::string& failure() const override { return failure_; }

  // The CVODE right-hand side: the model's derivative with the time held on
  // the side of the current stretch between switch times. 0, or CVODE's
  // recoverable 1 for values that are not finite (a smaller step may help),
  // or its fatal -1 when the derivative throws.
  int Evaluate(double t, const double* y, double* yp) noexcept;
  // The CVODE Jacobian at (t, y), where the derivative is fy, written as
  // compressed columns; `shifted` and `shiftedRates` are work vectors. The
  // codes are those of Evaluate.
  int Jacobian(double t, const double* y, const double* fy, sunindextype* starts,
               sunindextype* rows, double* values, double* shifted, double* shiftedRates) noexcept;
  // The right-hand side of parameter i's sensitivity equations, with the
  // codes of Evaluate.
  int EvaluateSensitivity(int i, double t, const double* y, const double* yp, const double* s,
                          double* out, double* work1, double* work2) noexcept;

 private:
  struct Solver;

  std::string SetUp();
  std::string SetupFailure(const char* call, const std::string& detail) const;
  // The library's message about the last call, or else its name for `flag`.
  std::string LibraryReason(int flag) const;
  AdvanceEnd Fail(std::string reason);
  AdvanceEnd IntegrateTo(double tout, double tstop, double* y);
  bool Restart(double t, const double* y);
  void EnterStretch(double t);

  // The CVODE calls that add the sensitivity equations; empty when they all succeed.
  std::string SetUpSensitivities();
  int parameterCount() const { return sensitivities_ ? sensitivities_->parameters() : 0; }

  const DerivativeSystem& f_;
  const SensitivitySystem* sensitivities_;
  BdfSettings settings_;
  JacobianPattern pattern_;
  std::vector<double> switches_;  // ascending, each above 0
  std::size_t nextSwitch_ = 0;    // first switch after the current stretch's start
  double low_ = 0;                // evaluation times are held within [low_, high_]
  double high_ = 0;
  double t_ = 0;
  double reached_ = 0;  // the time of the solver's last step
  StepWatch* watch_ = nullptr;
  std::unique_ptr<Solver> solver_;
  IntegratorCounters done_;    // counters of the solver runs before the last restart
  std::string error_;          // the library's last error message
  std::exception_ptr thrown_;  // what the derivative threw inside the library
  std::string setupFailure_;   // empty when the solver is ready
  std::string failure_;
};

}  // namespace corvane
