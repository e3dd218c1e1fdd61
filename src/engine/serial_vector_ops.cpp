/*
 * Replaces the element-wise operations in a serial N_Vector's table of operations with plain loops
 * over the raw data arrays, so the solver's linear sums, scalings, norms and fused combinations
 * run through the functions here. WithFastVectorOps writes the function pointers into the vector's
 * ops table and returns the same vector. Each operation reads length and data through the serial
 * accessors and loops over one vector's length. The dot product and the weighted RMS norm
 * accumulate through FourWaySum.
 */
#include "engine/serial_vector_ops.h"

#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sundials_compat.h"

namespace corvane {
namespace {

using sundials::Real;

// Every operation works element by element on equal lengths; an output may be
// one of the inputs.
long Length(N_Vector v) {
  return NV_LENGTH_S(v);
}

double* Data(N_Vector v) {
  return NV_DATA_S(v);
}

void LinearSum(Real a, N_Vector x, Real b, N_Vector y, N_Vector z) {
  const double* xs = Data(x);
  const double* ys = Data(y);
  double* zs = Data(z);
  // The loop runs over z's length, and x and y are read at the same indices. Each element is read
  // before zs[i] is written, so z may be x or y.
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = a * xs[i] + b * ys[i];
}

void Const(Real c, N_Vector z) {
  std::fill_n(Data(z), Length(z), c);
}

void Prod(N_Vector x, N_Vector y, N_Vector z) {
  const double* xs = Data(x);
  const double* ys = Data(y);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = xs[i] * ys[i];
}

void Div(N_Vector x, N_Vector y, N_Vector z) {
  const double* xs = Data(x);
  const double* ys = Data(y);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = xs[i] / ys[i];
}

void Scale(Real c, N_Vector x, N_Vector z) {
  const double* xs = Data(x);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = c * xs[i];
}

void Abs(N_Vector x, N_Vector z) {
  const double* xs = Data(x);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = std::abs(xs[i]);
}

void Inv(N_Vector x, N_Vector z) {
  const double* xs = Data(x);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = 1.0 / xs[i];
}

void AddConst(N_Vector x, Real b, N_Vector z) {
  const double* xs = Data(x);
  double* zs = Data(z);
  for (long i = 0, n = Length(z); i < n; ++i)
    zs[i] = xs[i] + b;
}

// Sums of n terms in four independent sums, so that one addition need not
// wait for the one before.
template <typename Term>
double FourWaySum(long n, Term term) {
  // Term i+lane goes to sums[lane]. For n = 10, two rounds place terms 0 to 7, then terms 8 and 9
  // go into sums[0]. Regrouping the additions can change the last bits compared with a single
  // running sum.
  double sums[4] = {0, 0, 0, 0};
  long i = 0;
  for (; i + 4 <= n; i += 4)
    for (int lane = 0; lane < 4; ++lane)
      sums[lane] += term(i + lane);
  for (; i < n; ++i)
    sums[0] += term(i);
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

Real DotProd(N_Vector x, N_Vector y) {
  const double* xs = Data(x);
  const double* ys = Data(y);
  return FourWaySum(Length(x), [&](long i) { return xs[i] * ys[i]; });
}

Real WrmsNorm(N_Vector x, N_Vector w) {
  const double* xs = Data(x);
  const double* ws = Data(w);
  const long n = Length(x);
  const double sum = FourWaySum(n, [&](long i) {
    const double term = xs[i] * ws[i];
    return term * term;
  });
  // The mean square over n elements, then its root. For x = (3, 4) and w = (1, 1): sqrt(25/2) ≈
  // 3.54.
  return std::sqrt(sum / static_cast<double>(n));
}

Real MaxNorm(N_Vector x) {
  const double* xs = Data(x);
  // An empty vector gives 0. A NaN element never replaces the running value, because std::max
  // compares with <.
  double largest = 0;
  for (long i = 0, n = Length(x); i < n; ++i)
    largest = std::max(largest, std::abs(xs[i]));
  return largest;
}

Real Min(N_Vector x) {
  const double* xs = Data(x);
  // An empty vector gives the largest finite double. NaN elements are passed over, as in MaxNorm.
  double smallest = std::numeric_limits<double>::max();
  for (long i = 0, n = Length(x); i < n; ++i)
    smallest = std::min(smallest, xs[i]);
  return smallest;
}

// z = sum of c[k] * X[k]; z may be X[0].
int LinearCombination(int count, Real* c, N_Vector* X, N_Vector z) {
  double* zs = Data(z);
  const long n = Length(z);
  // One term has no second vector to pass to LinearSum, so it becomes a plain scaling.
  if (count == 1) {
    Scale(c[0], X[0], z);
    return 0;
  }
  // The first two terms are written over z, the others added to it.
  LinearSum(c[0], X[0], c[1], X[1], z);
  for (int k = 2; k < count; ++k) {
    const double* xs = Data(X[k]);
    const double ck = c[k];
    for (long i = 0; i < n; ++i)
      zs[i] += ck * xs[i];
  }
  return 0;
}

// Z[k] = a[k] * x + Y[k]; Z[k] may be Y[k].
int ScaleAddMulti(int count, Real* a, N_Vector x, N_Vector* Y, N_Vector* Z) {
  // LinearSum with b = 1 reads Y[k] element by element before writing Z[k], which is why Z[k] may
  // be Y[k].
  for (int k = 0; k < count; ++k)
    LinearSum(a[k], x, 1.0, Y[k], Z[k]);
  return 0;
}

}  // namespace

N_Vector WithFastVectorOps(N_Vector vector) {
  if (!vector) return vector;
  // Only the entries assigned below change; every other operation in the table keeps the library's
  // version.
  N_Vector_Ops ops = vector->ops;
  ops->nvlinearsum = LinearSum;
  ops->nvconst = Const;
  ops->nvprod = Prod;
  ops->nvdiv = Div;
  ops->nvscale = Scale;
  ops->nvabs = Abs;
  ops->nvinv = Inv;
  ops->nvaddconst = AddConst;
  ops->nvdotprod = DotProd;
  ops->nvmaxnorm = MaxNorm;
  ops->nvwrmsnorm = WrmsNorm;
  ops->nvmin = Min;
  ops->nvlinearcombination = LinearCombination;
  ops->nvscaleaddmulti = ScaleAddMulti;
  return vector;
}

}  // namespace corvane
