/*
 * Puts every series of a fit on one shared time line for a plot. It collects the sorted,
 * de-duplicated times of all measured points. For each series, it places the measured values at
 * their own times and records the predictions in a one-column table. That table is then read back
 * at each shared time between the series' first and last point.
 */
#include "fit/fit_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/series_recorder.h"

namespace corvane {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::vector<double> AllTimes(const std::vector<MatchedSeries>& series) {
  std::vector<double> times;
  for (const MatchedSeries& s : series)
    for (const MeasuredPoint& point : s.measured.points)
      times.push_back(point.t);
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

}  // namespace

FitCurves MakeFitCurves(const FitModel& model, const std::vector<double>& predicted) {
  FitCurves curves;
  curves.times = AllTimes(model.series());
  // `next` advances by each series' point count, so `predicted` must list the series in the order
  // `model.series()` yields them.
  std::size_t next = 0;  // the series' first point in `predicted`
  for (const MatchedSeries& s : model.series()) {
    const std::vector<MeasuredPoint>& points = s.measured.points;
    RecordedTable fitted;
    fitted.Reset({OutputColumn{}});
    std::vector<double>& measured = curves.measured.emplace_back(curves.times.size(), kNone);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double value = predicted[next + i];
      fitted.Append(points[i].t, {&value, 1});
      // The search always finds an exact match, because every point's time was put into `times` by
      // `AllTimes`.
      const auto at = std::lower_bound(curves.times.begin(), curves.times.end(), points[i].t);
      measured[at - curves.times.begin()] = points[i].value;
    }
    next += points.size();
    std::vector<double>& line = curves.fitted.emplace_back(curves.times.size(), kNone);
    // A series without points still gets an all-NaN fitted row, so `fitted` and `measured` keep
    // one row per series.
    if (points.empty()) continue;
    for (std::size_t row = 0; row < curves.times.size(); ++row) {
      const double t = curves.times[row];
      if (t >= points.front().t && t <= points.back().t) line[row] = fitted.ValueAt(0, t);
    }
  }
  return curves;
}

}  // namespace corvane
