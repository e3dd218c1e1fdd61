#pragma once

// A ventilated test chamber with an emitting slab, its air concentration as
// measured series (exact, or with seeded multiplicative noise), and fit
// descriptions over it: for the fit tests, the fit benchmark and the
// demonstration's synthetic measurements.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "run/run_request.h"
#include "support/model_builder.h"

namespace corvane::test {

inline std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The slab's parameters that fits estimate.
struct ChamberSlab {
  double C0 = 5e7;  // ug/m3
  double D = 1e-6;  // m2/h
  double K = 1000;
};

// A 50 L chamber at 1 /h with a 10 mm board of 0.02 m2 exposed on top through
// a gas film of 0.36 m/h, 250 h with 50 output points. With `sink`, a
// Langmuir sink of 0.05 m2 (ka 0.5 m/h, kd 0.05 /h) takes the place of the
// slab, and a clean-air inlet carries 100 ug/m3 until 100 h.
inline ModelDocument ChamberModel(const ChamberSlab& slab = {}, bool sink = false) {
  ModelDocument document = ValidModel();
  document.roomVolume = "0.05";
  document.baseVentilation = "1";
  document.airInitial = "0";
  document.duration = "250";
  document.outputPoints = 2;  // 50 points
  document.outputTypes = {"0) Concentration in room air",
                          "12) Mass fluxes between air and every component"};
  if (sink) {
    AddComponent(document, TableId::Src0, {"", "Inlet", "3", "100", "100", "n.a."});
    AddComponent(document, TableId::SK2, {"", "Glass", "L", "0.05", "0.5", "0.05", "0"});
    return document;
  }
  std::vector<std::string> layer = {"S",           "Board", "0.02", "0.01", Exact(slab.K),
                                    Exact(slab.D), "0.36",  "Top",  "n.a."};
  layer.insert(layer.end(), 10, Exact(slab.C0));
  AddComponent(document, TableId::KD, layer);
  return document;
}

// The air concentration of the model's run (stiff solver) at its output
// times after the start.
inline std::vector<std::pair<double, double>> AirSeries(const ModelDocument& document) {
  RunRequest request;
  request.source = document;
  request.solving.solver = Solver::kBdf;
  request.keepSeries = true;
  const std::atomic<bool> never{false};
  const RunOutcome outcome = ExecuteRun(request, never);
  std::vector<std::pair<double, double>> series;
  const RecordedTable& table = outcome.series.concentration();
  for (std::size_t row = 1; row < table.times.size(); ++row)
    series.emplace_back(table.times[row], table.values[0][row]);
  return series;
}

// A measurement file of the series, each value times (1 + noise * z) with z
// standard normal from the seed (Box-Muller on a 64-bit Mersenne Twister);
// with noise, a column of standard deviations (noise times the measured
// value) follows.
inline std::string MeasurementCsv(const std::vector<std::pair<double, double>>& series,
                                  double noise = 0, std::uint64_t seed = 1) {
  std::mt19937_64 random(seed);
  const auto uniform = [&random] { return ((random() >> 11) + 0.5) * 0x1.0p-53; };
  std::string text = noise > 0 ? "time (h),Air (ug/m3),Air (ug/m3) sd\n" : "time (h),Air (ug/m3)\n";
  for (const auto& [t, value] : series) {
    const double z = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * M_PI * uniform());
    const double measured = value * (1 + noise * z);
    text += Exact(t) + "," + Exact(measured);
    text += noise > 0 ? "," + Exact(noise * measured) + "\n" : "\n";
  }
  return text;
}

// A fit of the slab's C0, D and K (all on a log scale) from start values a
// factor off, to the file "data.csv" beside the model "chamber.svoc".
inline std::string SlabFitToml(int starts = 1) {
  return "model = \"chamber.svoc\"\n"
         "starts = " +
         std::to_string(starts) +
         "\n"
         "[[measurements]]\nfile = \"data.csv\"\n"
         "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Initial concentration\"\nstart = 2e7\nmin = 1e6\nmax = 1e9\nscale = \"log\"\n"
         "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Diffusion coefficient in material\"\nstart = 3e-6\nmin = 1e-8\nmax = 1e-4\n"
         "scale = \"log\"\n"
         "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
         "row = \"Material/air partition coefficient\"\nstart = 400\nmin = 10\nmax = 1e5\n"
         "scale = \"log\"\n";
}

}  // namespace corvane::test
