// Runs that cannot go on end as numeric failures with the solver's reason,
// never as a crash: a stiff solver whose setup the library refuses, and a
// model derivative that throws, with either solver and wherever the throw
// lands; the stiff solver's callbacks answer the library with its codes and
// keep every exception on this side of it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/bdf_integrator.h"
#include "engine/jacobian_pattern.h"
#include "engine/rkf45_integrator.h"
#include "engine/run_loop.h"

namespace corvane {
namespace {

enum class Fault { kNone, kStandardException, kOtherException, kNotFinite };

// y0' = -y0, y1' = y0 - y1: a decay chain that counts its evaluations and
// misbehaves at the given one.
class FaultyChain final : public DerivativeSystem {
 public:
  FaultyChain(Fault fault, long at) : fault_(fault), at_(at) {}
  int size() const override { return 2; }
  void EvalDerivatives(double, const double* y, double* yp) const override {
    const bool now = ++evaluations_ == at_;
    if (now && fault_ == Fault::kStandardException) throw std::runtime_error("rates unavailable");
    if (now && fault_ == Fault::kOtherException) throw 42;
    yp[0] = now && fault_ == Fault::kNotFinite ? std::numeric_limits<double>::quiet_NaN() : -y[0];
    yp[1] = y[0] - y[1];
  }
  long evaluations() const { return evaluations_; }

 private:
  Fault fault_;
  long at_;
  mutable long evaluations_ = 0;
};

// Evaluations the stiff solver spends on probing its pattern.
long ProbeEvaluations() {
  const FaultyChain counting(Fault::kNone, 0);
  ProbeJacobianPattern(counting, {1, 1}, 10);
  return counting.evaluations();
}

const BdfSettings kSettings{1e-8, {1e-12, 1e-12}, 10};

struct Ended {
  RunResult result;
  int rows = 0;
};

Ended RunTo(Integrator& integrator, y_type y) {
  Ended ended;
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double, const y_type&) { ++ended.rows; };
  std::atomic<bool> stop{false};
  ended.result = RunOutputIntervals(integrator, 10, 1, y, callbacks, stop);
  return ended;
}

void ExpectNumericFailure(const Ended& ended, const std::string& reason) {
  EXPECT_EQ(ended.result.end, RunEnd::kNumericFailure);
  EXPECT_EQ(ended.result.status.text(), kNumericDifficulties);
  EXPECT_NE(ended.result.failure.find(reason), std::string::npos) << ended.result.failure;
  EXPECT_GE(ended.rows, 1);  // the row at time 0 stands
}

TEST(SeamFailures, SetupTheLibraryRefusesEndsTheRunWithTheFailedCall) {
  struct Case {
    BdfSettings settings;
    const char* reason;
  } cases[] = {
      {{1e-8, {1e-12, -1e-12}, 10}, "CVodeSVtolerances failed (abstol has negative"},
      {{-1e-8, {1e-12, 1e-12}, 10}, "CVodeSVtolerances failed (reltol < 0 illegal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const FaultyChain f(Fault::kNone, 0);
    BdfIntegrator bdf(f, c.settings);
    const Ended ended = RunTo(bdf, {1, 0});
    ExpectNumericFailure(ended, c.reason);
    EXPECT_EQ(ended.result.points, 0);
    EXPECT_EQ(ended.result.steps, 0);
  }
}

TEST(SeamFailures, DerivativeThatThrowsEndsTheRunWithItsMessage) {
  const long probes = ProbeEvaluations();
  struct Case {
    Solver solver;
    Fault fault;
    long at;
    const char* reason;
  } cases[] = {
      {Solver::kBdf, Fault::kStandardException, 1,
       "probing the Jacobian's pattern failed: rates unavailable"},
      // The library's first right-hand side, and one late in the run.
      {Solver::kBdf, Fault::kStandardException, probes + 1,
       "the model's derivative failed: rates unavailable"},
      {Solver::kBdf, Fault::kOtherException, probes + 60,
       "the model's derivative failed: an exception of unknown type"},
      {Solver::kRkf45, Fault::kStandardException, 1,
       "the model's derivative failed: rates unavailable"},
      {Solver::kRkf45, Fault::kOtherException, 5000,
       "the model's derivative failed: an exception of unknown type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reason << " at evaluation " << c.at);
    const FaultyChain f(c.fault, c.at);
    std::unique_ptr<Integrator> integrator;
    if (c.solver == Solver::kBdf)
      integrator = std::make_unique<BdfIntegrator>(f, kSettings);
    else
      integrator = std::make_unique<Rkf45Integrator>(f, SpeedMode::kNormal, 10, 1);
    const Ended ended = RunTo(*integrator, {1, 0});
    ExpectNumericFailure(ended, c.reason);
    EXPECT_EQ(f.evaluations(), c.at);  // nothing evaluated after the throw
  }
}

TEST(SeamFailures, StiffCallbacksAnswerWithTheLibrarysCodes) {
  // Go on (0), try a smaller step (1), give up (-1): the first evaluation
  // after the setup misbehaves, in the right-hand side or in the Jacobian.
  const long probes = ProbeEvaluations();
  struct Case {
    Fault fault;
    int code;
  } cases[] = {
      {Fault::kNone, 0},
      {Fault::kNotFinite, 1},
      {Fault::kStandardException, -1},
      {Fault::kOtherException, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const y_type y{1, 0.5};
    const y_type fy{-1, 0.5};
    y_type yp(2), shifted(2), shiftedRates(2), values(3);
    std::vector<sunindextype> starts(3), rows(3);
    for (bool jacobian : {false, true}) {
      const FaultyChain f(c.fault, probes + 1);
      BdfIntegrator bdf(f, kSettings);
      bdf.Start(0, y.data());
      const int code = jacobian ? bdf.Jacobian(0, y.data(), fy.data(), starts.data(), rows.data(),
                                               values.data(), shifted.data(), shiftedRates.data())
                                : bdf.Evaluate(0, y.data(), yp.data());
      EXPECT_EQ(code, c.code) << (jacobian ? "Jacobian" : "right-hand side");
    }
  }
}

}  // namespace
}  // namespace corvane
