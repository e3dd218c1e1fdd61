#include "fit/fit.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "common/parallel_for.h"
#include "fit/fit_statistics.h"
#include "fit/least_squares.h"
#include "study/sampling.h"

namespace corvane {
namespace {

// The parameters in the scale the search works in: the value, or its
// decimal logarithm.
struct SearchScale {
  std::vector<ScaledRange> ranges;
  std::vector<double> low, high;

  explicit SearchScale(const std::vector<FitParameter>& parameters) {
    for (const FitParameter& p : parameters) {
      ranges.push_back(p.range);
      low.push_back(p.range.low());
      high.push_back(p.range.high());
    }
  }
  double ToSearch(int k, double value) const { return ranges[k].ToScale(value); }
  double ToValue(int k, double x) const { return ranges[k].FromScale(x); }
  // d value / d x.
  double Slope(int k, double x) const {
    return ranges[k].logarithmic() ? ToValue(k, x) * std::log(10.0) : 1.0;
  }
  std::vector<double> Values(const std::vector<double>& x) const {
    std::vector<double> values(x.size());
    for (std::size_t k = 0; k < x.size(); ++k)
      values[k] = ToValue(static_cast<int>(k), x[k]);
    return values;
  }
};

// The first start from the description's start values, the others a Latin
// hypercube inside the bounds (in the search scale), from its seed.
std::vector<std::vector<double>> Starts(const FitDescription& d, const SearchScale& scale) {
  std::vector<std::vector<double>> starts(1);
  for (std::size_t k = 0; k < d.parameters.size(); ++k)
    starts[0].push_back(scale.ToSearch(static_cast<int>(k), d.parameters[k].start));
  if (d.starts == 1) return starts;
  SamplingPlan drawing{SamplingMethod::kLatinHypercube, d.starts - 1, d.seed, {}};
  for (std::size_t k = 0; k < d.parameters.size(); ++k) {
    Distribution uniform;
    uniform.kind = DistributionKind::kUniform;
    uniform.min = scale.low[k];
    uniform.max = scale.high[k];
    drawing.distributions.push_back(uniform);
  }
  for (const std::vector<double>& drawn : DrawSamples(drawing))
    starts.push_back(drawn);
  return starts;
}

// Runs of the model, counted, for residuals and Jacobians in the search
// scale: from the sensitivity equations on a fixed grid, or by forward
// differences.
class Evaluator {
 public:
  // With a grid, every run is on it and Jacobians come from sensitivities,
  // solved as closely as `accuracy` asks.
  Evaluator(const FitModel& model, const SearchScale& scale, int threads,
            const std::atomic<bool>& stop, std::optional<SensitivityGrid> grid,
            SensitivityAccuracy accuracy = SensitivityAccuracy::kOnStateSteps)
      : model_(model),
        scale_(scale),
        threads_(threads),
        stop_(stop),
        grid_(grid),
        accuracy_(accuracy) {}

  // The residuals at x, and with `predicted` the model's values behind them.
  bool Residuals(const std::vector<double>& x, std::vector<double>& residuals,
                 std::vector<double>* predicted = nullptr) {
    std::vector<double> values;
    if (!Run(x, values)) return false;
    residuals = model_.Residuals(values);
    if (predicted) *predicted = std::move(values);
    return true;
  }

  // The residuals at x and their Jacobian (row-major).
  bool Jacobian(const std::vector<double>& x, std::vector<double>& residuals,
                std::vector<double>& jacobian, std::vector<double>* predicted = nullptr) {
    ++jacobians_;
    return grid_ ? SensitivityJacobian(x, residuals, jacobian, predicted)
                 : DifferenceJacobian(x, residuals, jacobian, predicted);
  }

  int runs() const { return runs_; }
  int jacobians() const { return jacobians_; }
  const Status& firstFailure() const { return firstFailure_; }

 private:
  // One run with the sensitivities of every parameter: each residual's
  // derivative is its scale times the prediction's, times d value / d x.
  bool SensitivityJacobian(const std::vector<double>& x, std::vector<double>& residuals,
                           std::vector<double>& jacobian, std::vector<double>* predicted) {
    std::vector<double> values, derivatives;
    if (!Run(x, values, &derivatives)) return false;
    residuals = model_.Residuals(values);
    const std::vector<double> scales = model_.ResidualScales();
    const std::size_t p = x.size();
    jacobian.assign(residuals.size() * p, 0);
    for (std::size_t i = 0; i < residuals.size(); ++i)
      for (std::size_t k = 0; k < p; ++k)
        jacobian[i * p + k] =
            scales[i] * derivatives[i * p + k] * scale_.Slope(static_cast<int>(k), x[k]);
    if (predicted) *predicted = std::move(values);
    return true;
  }

  // Column k: the residuals' change over a step in x[k] (taken backwards at
  // the upper bound), the columns' runs spread over the threads.
  bool DifferenceJacobian(const std::vector<double>& x, std::vector<double>& residuals,
                          std::vector<double>& jacobian, std::vector<double>* predicted) {
    const int p = static_cast<int>(x.size());
    std::vector<std::vector<double>> columns(p);
    std::vector<char> ran(p + 1, 0);
    ParallelFor(p + 1, threads_, [&](std::size_t item) {
      if (item == static_cast<std::size_t>(p)) {
        ran[p] = Residuals(x, residuals, predicted);
        return;
      }
      const int k = static_cast<int>(item);
      std::vector<double> moved = x;
      moved[k] += Step(x, k);
      ran[k] = Residuals(moved, columns[k]);
    });
    if (std::find(ran.begin(), ran.end(), 0) != ran.end()) return false;
    const std::size_t m = residuals.size();
    jacobian.assign(m * p, 0);
    for (int k = 0; k < p; ++k) {
      const double step = Step(x, k);
      for (std::size_t i = 0; i < m; ++i)
        jacobian[i * p + k] = (columns[k][i] - residuals[i]) / step;
    }
    return true;
  }

  double Step(const std::vector<double>& x, int k) const {
    const double step = 1e-4 * std::max(std::abs(x[k]), 1e-2 * (scale_.high[k] - scale_.low[k]));
    return x[k] + step > scale_.high[k] ? -step : step;
  }

  bool Run(const std::vector<double>& x, std::vector<double>& predicted,
           std::vector<double>* derivatives = nullptr) {
    runs_ += grid_ && grid_->extrapolated ? 2 : 1;
    const Status status =
        grid_ ? model_.Predict(scale_.Values(x), *grid_, accuracy_, stop_, predicted, derivatives)
              : model_.Predict(scale_.Values(x), stop_, predicted);
    if (status.ok()) return true;
    std::lock_guard<std::mutex> lock(failing_);
    if (firstFailure_.ok()) firstFailure_ = status;
    return false;
  }

  const FitModel& model_;
  const SearchScale& scale_;
  const int threads_;
  const std::atomic<bool>& stop_;
  const std::optional<SensitivityGrid> grid_;
  const SensitivityAccuracy accuracy_;
  std::atomic<int> runs_{0};
  std::atomic<int> jacobians_{0};
  std::mutex failing_;
  Status firstFailure_ = Status::Ok();
};

void Describe(const FitModel& model, const SearchScale& scale, const std::vector<double>& x,
              const std::vector<double>& predicted, const CovarianceSummary& covariance,
              FitResult& result) {
  const std::vector<FitParameter>& parameters = model.description().parameters;
  const double t = covariance.degreesOfFreedom > 0
                       ? StudentTQuantile(0.975, covariance.degreesOfFreedom)
                       : std::numeric_limits<double>::infinity();
  std::vector<std::string> names;
  result.estimates.clear();
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const int i = static_cast<int>(k);
    ParameterEstimate e;
    e.name = InputTitle(parameters[k]);
    e.logarithmic = parameters[k].range.logarithmic();
    e.value = scale.ToValue(i, x[k]);
    const double se = covariance.standardErrors[k];
    e.standardError = e.logarithmic ? e.value * std::log(10.0) * se : se;
    e.low = scale.ToValue(i, x[k] - t * se);
    e.high = scale.ToValue(i, x[k] + t * se);
    const double margin = 1e-6 * (scale.high[k] - scale.low[k]);
    e.atBound = x[k] <= scale.low[k] + margin || x[k] >= scale.high[k] - margin;
    if (e.atBound)
      result.warnings.push_back("\"" + e.name +
                                "\" ended at a bound: widen the bounds, or the data push it "
                                "beyond what is physical.");
    names.push_back(e.name);
    result.estimates.push_back(e);
  }
  result.correlation = covariance.correlation;
  result.covariance = covariance.correlation;
  for (std::size_t i = 0; i < parameters.size(); ++i)
    for (std::size_t j = 0; j < parameters.size(); ++j)
      result.covariance[i][j] *= covariance.standardErrors[i] * covariance.standardErrors[j];
  result.conditionNumber = covariance.conditionNumber;
  result.degreesOfFreedom = covariance.degreesOfFreedom;
  for (const std::string& warning : IdentifiabilityWarnings(covariance, names))
    result.warnings.push_back(warning);

  // Goodness of fit on the unweighted residuals.
  result.predicted = predicted;
  double measuredSum = 0, squares = 0;
  std::vector<double> measured;
  for (const MatchedSeries& s : model.series())
    for (const MeasuredPoint& point : s.measured.points)
      measured.push_back(point.value);
  for (double value : measured)
    measuredSum += value;
  const double mean = measuredSum / measured.size();
  double total = 0;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    squares += (predicted[i] - measured[i]) * (predicted[i] - measured[i]);
    total += (measured[i] - mean) * (measured[i] - mean);
  }
  const double m = static_cast<double>(measured.size());
  const double p = static_cast<double>(parameters.size());
  result.rSquared = total > 0 ? 1 - squares / total : std::nan("");
  result.rmse = std::sqrt(squares / m);
  result.aic =
      model.withSd() ? result.sumOfSquares + 2 * p : m * std::log(result.sumOfSquares / m) + 2 * p;
}

}  // namespace

std::vector<double> FitResult::values() const {
  std::vector<double> values;
  for (const ParameterEstimate& e : estimates)
    values.push_back(e.value);
  return values;
}

namespace {

// The grid of a fit with sensitivities: the layers' own or finer grid, or the
// one a converged run settles on with the parameters at `values`.
Status ChooseGrid(const FitModel& model, const std::vector<double>& values,
                  const std::atomic<bool>& stop, SensitivityGrid& grid, int& slicesPerLayer,
                  int& runs) {
  const LayerResolution& layers = model.description().solving.layers;
  if (layers.kind != LayerResolutionKind::kConverged) {
    grid = FixedGrid(layers);
    slicesPerLayer = layers.kind == LayerResolutionKind::kSlices ? layers.slices : kSlicesPerLayer;
    return Status::Ok();
  }
  ResolutionReached reached;
  if (Status found = model.FindConvergedGrid(values, stop, grid, reached); !found.ok())
    return found;
  slicesPerLayer = reached.slicesPerLayer;
  runs += reached.runs;
  return Status::Ok();
}

// The best of the searches from each start.
struct BestSearch {
  std::vector<double> x;
  double sumOfSquares = std::numeric_limits<double>::infinity();
  int iterations = 0;
  int start = 0;  // 1-based
};

// The search from each start, on up to `threads` threads at once (each start
// runs on its own, so the outcome is the same on any number of threads).
void SearchFrom(const std::vector<std::vector<double>>& starts, const FitModel& model,
                const SearchScale& scale, Evaluator& evaluator, int threads,
                const std::atomic<bool>& stop,
                const std::function<void(const FitProgress&)>& progress, int baseRuns,
                BestSearch& best) {
  std::vector<LeastSquaresOutcome> outcomes(starts.size());
  std::mutex reporting;
  ParallelFor(starts.size(), threads, [&](std::size_t s) {
    if (stop) return;
    LeastSquaresProblem problem;
    problem.residualCount = model.pointCount();
    problem.low = scale.low;
    problem.high = scale.high;
    problem.evaluate = [&](const std::vector<double>& x, std::vector<double>& residuals,
                           std::vector<double>* jacobian) {
      return jacobian ? evaluator.Jacobian(x, residuals, *jacobian)
                      : evaluator.Residuals(x, residuals);
    };
    problem.iterated = [&](int iteration, double sumOfSquares) {
      if (!progress) return;
      std::lock_guard<std::mutex> lock(reporting);
      progress({static_cast<int>(s) + 1, static_cast<int>(starts.size()), iteration, sumOfSquares,
                baseRuns + evaluator.runs()});
    };
    outcomes[s] = MinimiseSumOfSquares(problem, starts[s], stop);
  });
  for (std::size_t s = 0; s < starts.size(); ++s)
    if (outcomes[s].usable && outcomes[s].sumOfSquares < best.sumOfSquares) {
      best.sumOfSquares = outcomes[s].sumOfSquares;
      best.x = outcomes[s].x;
      best.iterations = outcomes[s].iterations;
      best.start = static_cast<int>(s) + 1;
    }
}

}  // namespace

Status RunFit(const FitModel& model, int threads, const std::atomic<bool>& stop,
              const std::function<void(const FitProgress&)>& progress, FitResult& result) {
  const FitDescription& d = model.description();
  const SearchScale scale(d.parameters);
  const std::vector<std::vector<double>> starts = Starts(d, scale);
  const bool sensitivities = d.jacobian == FitJacobian::kSensitivities;
  const bool converged = d.solving.layers.kind == LayerResolutionKind::kConverged;

  FitResult fit;
  fit.jacobian = d.jacobian;
  int runs = 0, jacobians = 0;
  // A fit with sensitivities runs on one grid at a time. With converged
  // layers the starts are first searched on the model's own slices, where a
  // run costs a small part of one on the converged grid; that grid is then
  // chosen by a converged run at the best estimates so far, and the search
  // goes on from them on it.
  std::optional<SensitivityGrid> grid;
  if (sensitivities) {
    grid.emplace();
    if (!converged)
      if (Status chosen =
              ChooseGrid(model, scale.Values(starts[0]), stop, *grid, fit.slicesPerLayer, runs);
          !chosen.ok())
        return chosen;
  }
  Evaluator evaluator(model, scale, threads, stop, grid);
  BestSearch best;
  // Differences spread each Jacobian's runs over the threads; with
  // sensitivities a Jacobian is one run, and the starts share the threads.
  SearchFrom(starts, model, scale, evaluator, sensitivities ? threads : 1, stop, progress, runs,
             best);
  runs += evaluator.runs();
  jacobians += evaluator.jacobians();
  if (best.x.empty()) {
    if (!evaluator.firstFailure().ok()) return evaluator.firstFailure();
    if (stop) return Status::Fault("the fit was stopped before its first run");
    return Status::Fault(
        "no start gave a finite sum of squares: the weighted residuals overflow (are the "
        "measured values and standard deviations in the model's units?)");
  }

  if (sensitivities && converged && !stop) {
    if (Status chosen =
            ChooseGrid(model, scale.Values(best.x), stop, *grid, fit.slicesPerLayer, runs);
        !chosen.ok())
      return stop ? Status::Fault("the fit was stopped before its converged grid was chosen")
                  : chosen;
    fit.convergedGridChosen = true;
    Evaluator onGrid(model, scale, threads, stop, grid);
    BestSearch converging;
    SearchFrom({best.x}, model, scale, onGrid, 1, stop, progress, runs, converging);
    runs += onGrid.runs();
    jacobians += onGrid.jacobians();
    if (converging.x.empty()) return onGrid.firstFailure();
    best.x = converging.x;
    best.iterations += converging.iterations;
  }

  // The converged grid is checked at the estimates: where they need a finer
  // one, the search goes on from them on it.
  for (int round = 0; sensitivities && converged && round < 3 && !stop; ++round) {
    SensitivityGrid atEstimates;
    int slices = 0;
    if (Status chosen = ChooseGrid(model, scale.Values(best.x), stop, atEstimates, slices, runs);
        !chosen.ok())
      break;  // the estimates stand on the grid they were found on
    if (atEstimates.subSlices <= grid->subSlices) break;
    grid = atEstimates;
    fit.slicesPerLayer = slices;
    ++fit.refinements;
    Evaluator refined(model, scale, threads, stop, grid);
    BestSearch again;
    SearchFrom({best.x}, model, scale, refined, 1, stop, progress, runs, again);
    runs += refined.runs();
    jacobians += refined.jacobians();
    if (!again.x.empty()) {
      best.x = again.x;
      best.iterations += again.iterations;
    }
  }
  fit.iterations = best.iterations;
  fit.bestStart = best.start;

  // The statistics at the best point, from runs that a stop does not cut
  // short. The search's Jacobians only steer it, and their sensitivities ride
  // on the state's steps; the one the intervals come from is solved under
  // the solver's full error control.
  const std::atomic<bool> never{false};
  Evaluator final(model, scale, threads, never, grid, SensitivityAccuracy::kControlled);
  std::vector<double> residuals, jacobian, predicted;
  if (!final.Jacobian(best.x, residuals, jacobian, &predicted)) return final.firstFailure();
  fit.sumOfSquares = 0;
  for (double r : residuals)
    fit.sumOfSquares += r * r;
  const CovarianceSummary covariance =
      SummariseCovariance(jacobian, residuals, static_cast<int>(best.x.size()), model.withSd());
  Describe(model, scale, best.x, predicted, covariance, fit);
  fit.grid = grid;
  fit.runs = runs + final.runs();
  fit.jacobians = jacobians + final.jacobians();
  fit.stopped = stop;
  result = std::move(fit);
  return Status::Ok();
}

}  // namespace corvane
