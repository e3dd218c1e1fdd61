// Checks the series solution against an independent fine numerical solution of the same
// problem: finite volumes on a grid graded towards the exposed face, TR-BDF2 time steps on a
// logarithmic time grid, and Richardson extrapolation over one joint refinement of both.
#include "support/analytic_slab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

namespace corvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPiSquared = kPi * kPi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Fourier numbers D t / L^2 at which the solutions are compared (whole decades).
const std::vector<int> kOutputDecades = {-4, -3, -2, -1, 0};
// The numerical time grid starts at Fourier number 10^kFirstDecade.
constexpr int kFirstDecade = -14;

struct Values {
  double air;       // Ca, ug/m3
  double average;   // slab average, ug/m3
  double emission;  // A J, ug/h
};

// Method-of-lines solution for y = (Ca, C_1 .. C_cells). The faces
// x_j = L expm1(alpha j/cells)/expm1(alpha) give cells that grow geometrically from about
// 3e-6 L at the exposed face (for 1000 cells), so diffusion lengths from 1e-4 L to L are all
// resolved by a similar number of cells. Stronger grading buys nothing: rounding in the stiff
// surface cells then starts to dominate.
class FineSolution {
 public:
  FineSolution(const SlabRoom& room, int cells) : room_(room), cells_(cells) {
    const double alpha = 8.0;
    auto face = [&](double xi) { return room.L * std::expm1(alpha * xi) / std::expm1(alpha); };
    for (int i = 0; i < cells; ++i) {
      width_.push_back(face((i + 1.0) / cells) - face(static_cast<double>(i) / cells));
      centre_.push_back(face((i + 0.5) / cells));
    }
    for (int i = 0; i + 1 < cells; ++i)
      conductance_.push_back(room.D / (centre_[i + 1] - centre_[i]));
    // Face exchange A J = surface_ (C_1/K - Ca): half a cell of slab in series with the air film.
    surface_ =
        room.A / (centre_[0] / (room.D * room.K) + (std::isinf(room.kg) ? 0.0 : 1.0 / room.kg));
    BuildJacobian();
  }

  // Integrates with steps_per_decade TR-BDF2 steps per decade of time from Fourier number
  // 10^kFirstDecade, returning the solution at the output decades. Also records the largest
  // drift of V Ca + A sum(h C) + Q int(Ca) - S t, which the scheme conserves, relative to the
  // mass put in so far (initial content plus S t).
  std::vector<Values> Run(int steps_per_decade) {
    const double diffusion_time = room_.L * room_.L / room_.D;
    std::vector<double> y(cells_ + 1, room_.C0);
    y[0] = 0.0;
    double vented = 0.0;  // Q int(Ca dt)
    const double initial_mass = Mass(y, vented, 0.0);
    mass_drift_ = 0.0;
    std::vector<Values> out;
    double t = 0.0;
    const int last = -kFirstDecade * steps_per_decade;
    for (int j = 0; j <= last; ++j) {
      const double t_next =
          diffusion_time * std::pow(10.0, kFirstDecade + double(j) / steps_per_decade);
      vented = Step(y, vented, t_next - t);
      t = t_next;
      mass_drift_ = std::max(
          mass_drift_, std::abs(Mass(y, vented, t) - initial_mass) / (initial_mass + room_.S * t));
      const int decade = j / steps_per_decade + kFirstDecade;
      if (j % steps_per_decade == 0 &&
          std::count(kOutputDecades.begin(), kOutputDecades.end(), decade)) {
        out.push_back(Evaluate(y));
      }
    }
    return out;
  }

  double mass_drift() const { return mass_drift_; }

 private:
  // Tridiagonal Jacobian of the right-hand side.
  void BuildJacobian() {
    const SlabRoom& r = room_;
    const int n = cells_ + 1;
    lower_.assign(n, 0.0);
    diag_.assign(n, 0.0);
    upper_.assign(n, 0.0);
    diag_[0] = -(surface_ + r.N * r.V) / r.V;
    upper_[0] = surface_ / (r.K * r.V);
    lower_[1] = surface_ / (r.A * width_[0]);
    diag_[1] = -surface_ / (r.A * r.K * width_[0]);
    for (int i = 0; i + 1 < cells_; ++i) {
      diag_[i + 1] -= conductance_[i] / width_[i];
      upper_[i + 1] = conductance_[i] / width_[i];
      diag_[i + 2] -= conductance_[i] / width_[i + 1];
      lower_[i + 2] = conductance_[i] / width_[i + 1];
    }
  }

  // dy/dt, evaluated face by face so that the large conductances of the surface cells multiply
  // differences of neighbouring values, not the values themselves.
  std::vector<double> Rate(const std::vector<double>& y) const {
    std::vector<double> rate(cells_ + 1);
    const double emission = surface_ * (y[1] / room_.K - y[0]);
    rate[0] = (emission - room_.N * room_.V * y[0] + room_.S) / room_.V;
    double inflow = -emission / room_.A;  // into cell i through its upper face
    for (int i = 0; i < cells_; ++i) {
      const double outflow = i + 1 < cells_ ? conductance_[i] * (y[i + 1] - y[i + 2]) : 0.0;
      rate[i + 1] = (inflow - outflow) / width_[i];
      inflow = outflow;
    }
    return rate;
  }

  // Solves (I - c Jacobian) x = rhs in place by the Thomas algorithm.
  void Solve(double c, std::vector<double>& rhs) const {
    const int n = cells_ + 1;
    std::vector<double> upper(n);
    double pivot = 1.0 - c * diag_[0];
    upper[0] = -c * upper_[0] / pivot;
    rhs[0] /= pivot;
    for (int i = 1; i < n; ++i) {
      pivot = 1.0 - c * diag_[i] + c * lower_[i] * upper[i - 1];
      upper[i] = -c * upper_[i] / pivot;
      rhs[i] = (rhs[i] + c * lower_[i] * rhs[i - 1]) / pivot;
    }
    for (int i = n - 2; i >= 0; --i)
      rhs[i] -= upper[i] * rhs[i + 1];
  }

  // One TR-BDF2 step of size h (gamma = 2 - sqrt 2, both stages with the matrix
  // I - gamma h/2 Jacobian), solved for the increments. The vented amount Q int(Ca) is advanced
  // by the same stage formulas; returns its new value.
  double Step(std::vector<double>& y, double vented, double h) const {
    const double gamma = 2.0 - std::sqrt(2.0);
    const double c = 0.5 * gamma * h;
    const double w0 = (1.0 - gamma) * (1.0 - gamma) / (gamma * (2.0 - gamma));
    const double q = room_.N * room_.V;
    // Trapezoidal stage to t + gamma h.
    std::vector<double> increment = Rate(y);
    for (double& v : increment)
      v *= 2.0 * c;
    Solve(c, increment);
    std::vector<double> stage = y;
    for (int i = 0; i <= cells_; ++i)
      stage[i] += increment[i];
    const double vented_stage = vented + c * q * (y[0] + stage[0]);
    // BDF2 stage to t + h: (I - c J)(y_new - stage) = w0 (stage - y) + c f(stage).
    std::vector<double> rate = Rate(stage);
    for (int i = 0; i <= cells_; ++i)
      rate[i] = w0 * increment[i] + c * rate[i];
    Solve(c, rate);
    for (int i = 0; i <= cells_; ++i)
      y[i] = stage[i] + rate[i];
    return vented_stage + w0 * (vented_stage - vented) + c * q * y[0];
  }

  double SlabContent(const std::vector<double>& y) const {
    double content = 0.0;
    for (int i = 0; i < cells_; ++i)
      content += width_[i] * y[i + 1];
    return content;
  }

  double Mass(const std::vector<double>& y, double vented, double t) const {
    return room_.V * y[0] + room_.A * SlabContent(y) + vented - room_.S * t;
  }

  Values Evaluate(const std::vector<double>& y) const {
    double length = 0.0;
    for (double h : width_)
      length += h;
    return {y[0], SlabContent(y) / length, surface_ * (y[1] / room_.K - y[0])};
  }

  SlabRoom room_;
  int cells_;
  std::vector<double> width_, centre_, conductance_;
  std::vector<double> lower_, diag_, upper_;
  double surface_ = 0.0;
  double mass_drift_ = 0.0;
};

// Richardson extrapolation of the second-order solution over a joint halving of cell width
// and time step.
std::vector<Values> ExtrapolatedSolution(const SlabRoom& room, double* mass_drift) {
  const int cells = 1000, steps_per_decade = 100;
  FineSolution coarse(room, cells), fine(room, 2 * cells);
  const std::vector<Values> c = coarse.Run(steps_per_decade);
  const std::vector<Values> f = fine.Run(2 * steps_per_decade);
  *mass_drift = std::max(coarse.mass_drift(), fine.mass_drift());
  std::vector<Values> out;
  for (size_t i = 0; i < c.size(); ++i) {
    out.push_back({(4 * f[i].air - c[i].air) / 3, (4 * f[i].average - c[i].average) / 3,
                   (4 * f[i].emission - c[i].emission) / 3});
  }
  return out;
}

struct Case {
  const char* name;
  double N, A, L, D, K;
  double biot;  // kg L / (D K); kInfinity for C(0) = K Ca
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

SlabRoom MakeRoom(const Case& c, bool emitting) {
  const double kg = std::isinf(c.biot) ? kInfinity : c.biot * c.D * c.K / c.L;
  return {30.0, c.N, c.A, c.L, c.D, c.K, kg, emitting ? 1e9 : 0.0, emitting ? 0.0 : 100.0};
}

double RelativeError(double value, double reference) {
  return std::abs(value - reference) / std::abs(reference);
}

class AnalyticSlabTest : public testing::TestWithParam<Case> {};

// Series and numerical solution agree for both an emitting slab and a slab taking up the
// output of a room source.
TEST_P(AnalyticSlabTest, AgreesWithFineNumericalSolution) {
  for (bool emitting : {true, false}) {
    const SlabRoom room = MakeRoom(GetParam(), emitting);
    double mass_drift = 0.0;
    const std::vector<Values> numerical = ExtrapolatedSolution(room, &mass_drift);
    ASSERT_EQ(numerical.size(), kOutputDecades.size());
    EXPECT_LT(mass_drift, 1e-11);
    double worst = 0.0;
    for (size_t i = 0; i < numerical.size(); ++i) {
      const double t = std::pow(10.0, kOutputDecades[i]) * room.L * room.L / room.D;
      const double errors[] = {
          RelativeError(AnalyticAirConcentration(room, t), numerical[i].air),
          RelativeError(AnalyticSlabAverageConcentration(room, t), numerical[i].average),
          RelativeError(AnalyticSlabEmissionRate(room, t), numerical[i].emission)};
      for (double e : errors) {
        EXPECT_LT(e, 2e-7) << (emitting ? "emitting" : "sink") << " at Fo 1e" << kOutputDecades[i];
        worst = std::max(worst, e);
      }
    }
    std::cout << GetParam().name << (emitting ? " emitting" : " sink")
              << ": largest relative difference " << worst << ", mass drift " << mass_drift << "\n";
  }
}

// The sink slab brings the room to S/Q and itself to K S/Q; the emitting slab empties.
TEST_P(AnalyticSlabTest, ReachesSteadyStateAtLateTimes) {
  const double t = 1e3 * GetParam().L * GetParam().L / GetParam().D;
  const SlabRoom sink = MakeRoom(GetParam(), false);
  const double steady_air = sink.S / (sink.N * sink.V);
  EXPECT_NEAR(AnalyticAirConcentration(sink, t), steady_air, 1e-10 * steady_air);
  EXPECT_NEAR(AnalyticSlabAverageConcentration(sink, t), sink.K * steady_air,
              1e-10 * sink.K * steady_air);
  const SlabRoom source = MakeRoom(GetParam(), true);
  EXPECT_LT(AnalyticSlabAverageConcentration(source, t), 1e-10 * source.C0);
}

const Case kCases[] = {
    {"BiTenth", 0.5, 15.0, 0.010, 1e-8, 1e6, 0.1},
    {"Bi1", 0.5, 10.0, 0.002, 1e-6, 1e3, 1.0},
    {"Bi10", 0.5, 20.0, 0.016, 1e-12, 1e11, 10.0},
    {"Bi100", 0.5, 20.0, 0.005, 1e-10, 1e8, 100.0},
    {"BiInfinite", 0.5, 12.0, 0.008, 1e-9, 1e5, kInfinity},
    {"BiInfiniteSmallSlab", 0.5, 10.0, 0.002, 1e-6, 1e3, kInfinity},
    // n = N L^2/D = 2 and R = K A L/V = 2/3: a root sits on the pole of tan at q = pi/2.
    {"RootOnTanPole", 0.5, 10.0, 0.002, 1e-6, 1e3, 1.5 * (0.25 * kPiSquared - 2)},
    // n = pi^2: a mode at the ventilation rate with no flux through the face.
    {"ModeAtVentilationRate", 0.25 * kPiSquared, 10.0, 0.002, 1e-6, 1e3, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticSlabTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Infinite mass transfer is the limit of a large Biot number, approached like 1/Bi.
TEST(AnalyticSlabLimitTest, InfiniteTransferIsLargeBiotLimit) {
  for (bool emitting : {true, false}) {
    Case c = kCases[4];
    const SlabRoom limit = MakeRoom(c, emitting);
    for (int decade : kOutputDecades) {
      const double t = std::pow(10.0, decade) * c.L * c.L / c.D;
      const double reference = AnalyticAirConcentration(limit, t);
      c.biot = 1e6;
      const double near =
          RelativeError(AnalyticAirConcentration(MakeRoom(c, emitting), t), reference);
      c.biot = 1e8;
      const double nearer =
          RelativeError(AnalyticAirConcentration(MakeRoom(c, emitting), t), reference);
      EXPECT_LT(nearer, 1e-5);
      EXPECT_NEAR(near / nearer, 100.0, 5.0) << "Fo 1e" << decade;
    }
  }
}

TEST(AnalyticSlabLimitTest, RejectsInvalidInput) {
  const SlabRoom room = MakeRoom(kCases[1], true);
  EXPECT_THROW(AnalyticAirConcentration(room, 0.0), std::invalid_argument);
  SlabRoom closed = room;
  closed.N = 0.0;
  EXPECT_THROW(AnalyticAirConcentration(closed, 1.0), std::invalid_argument);
}

}  // namespace
}  // namespace corvane
