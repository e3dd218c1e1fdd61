#include "fit/least_squares.h"

#include <ceres/ceres.h>

namespace corvane {
namespace {

class Residuals : public ceres::CostFunction {
 public:
  explicit Residuals(const LeastSquaresProblem& problem) : problem_(problem) {
    set_num_residuals(problem.residualCount);
    mutable_parameter_block_sizes()->push_back(static_cast<int>(problem.low.size()));
  }

  bool Evaluate(double const* const* parameters, double* residuals,
                double** jacobians) const override {
    const int n = parameter_block_sizes()[0];
    const std::vector<double> x(parameters[0], parameters[0] + n);
    std::vector<double> r, jacobian;
    const bool wanted = jacobians && jacobians[0];
    if (!problem_.evaluate(x, r, wanted ? &jacobian : nullptr)) return false;
    std::copy(r.begin(), r.end(), residuals);
    if (wanted) std::copy(jacobian.begin(), jacobian.end(), jacobians[0]);
    return true;
  }

 private:
  const LeastSquaresProblem& problem_;
};

class Watch : public ceres::IterationCallback {
 public:
  Watch(const LeastSquaresProblem& problem, const std::atomic<bool>& stop, int& iterations)
      : problem_(problem), stop_(stop), iterations_(iterations) {}

  ceres::CallbackReturnType operator()(const ceres::IterationSummary& summary) override {
    iterations_ = summary.iteration;
    if (problem_.iterated) problem_.iterated(summary.iteration, 2 * summary.cost);
    return stop_ ? ceres::SOLVER_TERMINATE_SUCCESSFULLY : ceres::SOLVER_CONTINUE;
  }

 private:
  const LeastSquaresProblem& problem_;
  const std::atomic<bool>& stop_;
  int& iterations_;
};

}  // namespace

LeastSquaresOutcome MinimiseSumOfSquares(const LeastSquaresProblem& problem,
                                         const std::vector<double>& start,
                                         const std::atomic<bool>& stop) {
  LeastSquaresOutcome outcome;
  outcome.x = start;
  ceres::Problem::Options owning;
  owning.cost_function_ownership = ceres::TAKE_OWNERSHIP;
  ceres::Problem ceresProblem(owning);
  double* x = outcome.x.data();
  ceresProblem.AddResidualBlock(new Residuals(problem), nullptr, x);
  for (std::size_t k = 0; k < start.size(); ++k) {
    ceresProblem.SetParameterLowerBound(x, static_cast<int>(k), problem.low[k]);
    ceresProblem.SetParameterUpperBound(x, static_cast<int>(k), problem.high[k]);
  }
  ceres::Solver::Options options;
  options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
  options.linear_solver_type = ceres::DENSE_QR;
  options.max_num_iterations = 200;
  options.function_tolerance = 1e-12;
  options.parameter_tolerance = 1e-10;
  options.gradient_tolerance = 1e-14;
  options.logging_type = ceres::SILENT;
  Watch watch(problem, stop, outcome.iterations);
  options.callbacks.push_back(&watch);
  ceres::Solver::Summary summary;
  ceres::Solve(options, &ceresProblem, &summary);
  outcome.usable = summary.IsSolutionUsable();
  outcome.sumOfSquares = 2 * summary.final_cost;
  return outcome;
}

}  // namespace corvane
