/*
 * Collects the times at which the model's rates jump, then filters a system's list down to the
 * switches after a run's start at 0, sorted and without duplicates.
 */
#include "engine/switch_times.h"

#include <algorithm>
#include <cmath>

namespace corvane {

std::vector<double> SwitchTimes(const model_t& model) {
  std::vector<double> times;
  // Periods switch only in table mode; in constant mode the flow stays Q0.
  if (model.Ach_mode != 0) {
    const NN_type& table = model.N_Table;
    for (int i = 0; i < table.nCount && i < static_cast<int>(table.t1.size()); ++i) {
      times.push_back(table.t1[i]);
      times.push_back(table.t2[i]);
    }
  }
  for (const ss_type& layer : model.SRC_KD)
    times.push_back(layer.t_stop);
  for (const x2_type& pair : model.SRC_KD2)
    if (pair.L_top.is(kKindEncapsulant)) times.push_back(pair.L_top.t_stop);
  for (const src0_t& source : model.SRC0)
    if (source.srcType == 2 || source.srcType == 3) times.push_back(source.p[1]);
  for (const AirBall_t1& pm : model.APM1)
    times.push_back(pm.t_pulse);
  for (const AirBall_t2& pm : model.APM2)
    times.push_back(pm.t_pulse);
  for (const AirBall_t3& pm : model.APM3)
    times.push_back(pm.t_pulse);
  return times;
}

std::vector<double> SwitchesAfterStart(const DerivativeSystem& f) {
  std::vector<double> times = f.SwitchTimes();
  // The test !(t > 0) also drops NaN. For example, {3, -1, 0, 3, 1} becomes {1, 3}.
  std::erase_if(times, [](double t) { return !(t > 0) || !std::isfinite(t); });
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

}  // namespace corvane
