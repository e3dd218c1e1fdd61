// Series solution of the single-slab room problem.
//
// Problem: dC/dt = D d2C/dx2 in 0 < x < L, dC/dx(L) = 0, and at the exposed face the flux out
// of the slab is J = D dC/dx(0) = kg (C(0)/K - Ca); the room air obeys
// V dCa/dt = A J - N V Ca + S; initially C = C0 and Ca = 0.
//
// Scales and groups: T = L^2/D, tau = t/T (Fourier number), n = N T (ventilation),
// R = K A L/V (slab capacity over room volume), Bi = kg L/(D K), beta = 1/Bi (0 for infinite
// mass transfer), c0a = C0/K (air in equilibrium with the initial slab), sa = S T/V.
//
// Laplace transform in tau (variable sigma, p = sqrt(sigma)): the slab profile is
// T C0/sigma - B cosh(p (1 - x/L)). Eliminating B with the face condition and the air balance
// gives, with the transform taken in t,
//   Ca^ = T [R c0a p sinh p + sa (cosh p + beta p sinh p)] / (sigma F(sigma)),
//   F(sigma) = (sigma + n) cosh p + p sinh p (R + beta (sigma + n)).
// Written in the variables Ca and C/K the problem is symmetric and dissipative, so the zeros
// of F are simple and lie at sigma = -q^2 with q > 0 real. With a = n - q^2 and
// b = q (R + beta a) they solve the characteristic equation
//   a cos q = b sin q,  i.e.  tan q = (n - q^2) / (q (R + (n - q^2)/Bi)).
// Roots: put a + i b = r exp(i phi), so a cos q - b sin q = r cos(theta) with
// theta(q) = q + phi(q). phi is continuous with values in [0, 3 pi/2) (b changes sign once,
// after a has), and theta' = 1 + [beta (q^2 - n)^2 + R (n + q^2)] / r^2 > 1, so theta rises
// strictly from theta(0) = 0 and the roots are exactly
//   theta(q_k) = pi/2 + k pi,  k = 0, 1, 2, ...,  with  theta_k - 3 pi/2 < q_k <= theta_k.
// This holds for the first, parameter-dependent branch, for roots on a pole of tan (b = 0)
// and for the decoupled mode at sigma = -n (a = 0) alike.
// Coefficients: at a root sin q_k = (-1)^k a/r and cos q_k = (-1)^k b/r, and
// dF/dsigma = -f'(q)/(2q) with f'(q_k) = -(-1)^k r theta'. The residue at sigma = 0 is the
// steady state Ca = S/Q, C = K S/Q; the residues at sigma = -q_k^2 give, with
//   w_k(tau) = 2 (c0a a_k - sa) exp(-q_k^2 tau) / (r_k^2 theta'(q_k)),
// the solution
//   Ca(t)   = sa/n + R sum_k w_k,
//   Cavg(t) = K sa/n + K sum_k a_k w_k / q_k^2,
//   A J(t)  = (A L K / T) sum_k a_k w_k.
// The coefficients fall like 1/q^2 or faster, so the number of terms needed grows like
// sqrt(1/tau) at early times.
#include "support/analytic_slab.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace corvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRelativeTolerance = 1e-13;
// Terms are only dropped once exp(-q^2 tau) is below exp(-kMinDecayExponent).
constexpr double kMinDecayExponent = 30.0;
constexpr long kMaxTerms = 20000000;

struct Groups {
  double T;     // diffusion time L^2/D, h
  double n;     // N T
  double R;     // K A L / V
  double beta;  // 1/Bi
  double c0a;   // C0 / K
  double sa;    // S T / V
};

Groups MakeGroups(const SlabRoom& room) {
  for (double value : {room.V, room.N, room.A, room.L, room.D, room.K}) {
    if (!(value > 0.0) || !std::isfinite(value)) {
      throw std::invalid_argument("SlabRoom: V, N, A, L, D and K must be positive and finite");
    }
  }
  Groups g;
  g.T = room.L * room.L / room.D;
  g.n = room.N * g.T;
  g.R = room.K * room.A * room.L / room.V;
  const bool infinite_transfer = !(room.kg > 0.0) || std::isinf(room.kg);
  g.beta = infinite_transfer ? 0.0 : room.D * room.K / (room.kg * room.L);
  g.c0a = room.C0 / room.K;
  g.sa = room.S * g.T / room.V;
  return g;
}

// One root q_k with the quantities its coefficient needs.
struct Mode {
  double q;
  double a;       // n - q^2
  double r2;      // a^2 + b^2
  double dtheta;  // theta'(q)
};

// Produces the roots q_0 < q_1 < ... of the characteristic equation in order.
class ModeSequence {
 public:
  explicit ModeSequence(const Groups& g) : n_(g.n), R_(g.R), beta_(g.beta) {}

  Mode Next() {
    const double target = kPi / 2 + kPi * static_cast<double>(k_++);
    q_ = SolveTheta(target, std::max(q_, target - 1.5 * kPi), target);
    const double a = n_ - q_ * q_;
    const double b = q_ * (R_ + beta_ * a);
    const double r2 = a * a + b * b;
    return {q_, a, r2, DTheta(q_, r2)};
  }

 private:
  double Theta(double q) const {
    const double a = n_ - q * q;
    const double phi = std::atan2(q * (R_ + beta_ * a), a);
    return q + (phi < 0.0 ? phi + 2 * kPi : phi);
  }

  double DTheta(double q, double r2) const {
    const double q2 = q * q;
    return 1.0 + (beta_ * (q2 - n_) * (q2 - n_) + R_ * (n_ + q2)) / r2;
  }

  // Newton's method on theta(q) = target, kept inside the bracket [lo, hi] by bisection.
  double SolveTheta(double target, double lo, double hi) const {
    double q = std::clamp(q_ + kPi, lo, hi);
    for (int iteration = 0; iteration < 200; ++iteration) {
      const double residual = Theta(q) - target;
      if (residual == 0.0) return q;
      (residual < 0.0 ? lo : hi) = q;
      const double a = n_ - q * q;
      const double b = q * (R_ + beta_ * a);
      double next = q - residual / DTheta(q, a * a + b * b);
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      if (std::abs(next - q) <= 4e-16 * q || hi - lo <= 4e-16 * hi) return next;
      q = next;
    }
    throw std::runtime_error("ModeSequence: root of the characteristic equation not converged");
  }

  double n_, R_, beta_;
  long k_ = 0;
  double q_ = 0.0;
};

// steady + sum_k coefficient(mode_k) exp(-q_k^2 tau), summed until the remaining terms,
// estimated from the largest coefficient so far and the current decay ratio, are negligible.
template <class Coefficient>
double SumModes(const Groups& g, double tau, double steady, Coefficient coefficient) {
  ModeSequence modes(g);
  double sum = steady;
  double largest = 0.0;
  double previous_exponent = 0.0;
  for (long k = 0; k < kMaxTerms; ++k) {
    const Mode mode = modes.Next();
    const double exponent = mode.q * mode.q * tau;
    const double c = coefficient(mode);
    sum += c * std::exp(-exponent);
    largest = std::max(largest, std::abs(c));
    if (exponent > kMinDecayExponent) {
      const double ratio = std::exp(previous_exponent - exponent);
      const double tail = largest * std::exp(-exponent) * ratio / (1.0 - ratio);
      if (tail <= kRelativeTolerance * std::abs(sum)) return sum;
    }
    previous_exponent = exponent;
  }
  throw std::runtime_error("AnalyticSlab: series not converged; t is too small");
}

// w_k without its decay factor.
double Weight(const Groups& g, const Mode& m) {
  return 2.0 * (g.c0a * m.a - g.sa) / (m.r2 * m.dtheta);
}

double FourierNumber(const Groups& g, double t) {
  if (!(t > 0.0)) throw std::invalid_argument("AnalyticSlab: t must be positive");
  return t / g.T;
}

}  // namespace

double AnalyticAirConcentration(const SlabRoom& room, double t) {
  const Groups g = MakeGroups(room);
  return SumModes(g, FourierNumber(g, t), g.sa / g.n,
                  [&g](const Mode& m) { return g.R * Weight(g, m); });
}

double AnalyticSlabAverageConcentration(const SlabRoom& room, double t) {
  const Groups g = MakeGroups(room);
  return SumModes(g, FourierNumber(g, t), room.K * g.sa / g.n,
                  [&g, &room](const Mode& m) { return room.K * m.a * Weight(g, m) / (m.q * m.q); });
}

double AnalyticSlabEmissionRate(const SlabRoom& room, double t) {
  const Groups g = MakeGroups(room);
  const double scale = room.A * room.L * room.K / g.T;
  return SumModes(g, FourierNumber(g, t), 0.0,
                  [&g, scale](const Mode& m) { return scale * m.a * Weight(g, m); });
}

}  // namespace corvane
