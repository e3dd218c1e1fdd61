// The stiff solver's own vector operations give what the library's serial
// vectors give, for every operation replaced, with outputs written over
// inputs as the solver does.

#include <gtest/gtest.h>

#include <nvector/nvector_serial.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/serial_vector_ops.h"
#include "engine/sundials_compat.h"

namespace corvane {
namespace {

// 103 is 25 groups of four with three elements left over, so the leftover elements after the last
// full group get checked too.
constexpr long kLength = 103;  // not a multiple of the four partial sums

// Four vectors x, y, w, z of one kind (the library's or ours) with the same
// contents for both kinds.
struct Vectors {
  N_Vector v[4];
  // Each instance seeds its own generator with 7 and fills v[0] to v[3] in the same order, so a
  // library instance and a fast instance built this way hold identical values element by element.
  Vectors(SUNContext context, bool fast) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-2.0, 3.0);
    for (N_Vector& vector : v) {
      vector = N_VNew_Serial(kLength, context);
      // Only the fast instance goes through WithFastVectorOps; the library instance keeps the
      // serial vector's own operations and serves as the expected result.
      if (fast) WithFastVectorOps(vector);
      for (long i = 0; i < kLength; ++i)
        NV_Ith_S(vector, i) = value(random) + (i % 5 == 0 ? 0.5 : 0.0);
    }
  }
  ~Vectors() {
    for (N_Vector vector : v)
      N_VDestroy(vector);
  }
};

struct Operation {
  std::string name;
  // Applies the operation to x, y, w, z; returns its scalar result, or 0.
  std::function<double(N_Vector x, N_Vector y, N_Vector w, N_Vector z)> apply;
};

// Several cases write the output over one of their inputs: LinearSumOverX, ScaleInPlace,
// LinearCombinationOverFirst, and the second output of ScaleAddMulti.
std::vector<Operation> Operations() {
  return {
      {"LinearSum",
       [](N_Vector x, N_Vector y, N_Vector, N_Vector z) {
         N_VLinearSum(1.5, x, -0.25, y, z);
         return 0.0;
       }},
      {"LinearSumOverX",
       [](N_Vector x, N_Vector y, N_Vector, N_Vector) {
         N_VLinearSum(1.0, x, 1.0, y, x);
         return 0.0;
       }},
      {"Const",
       [](N_Vector, N_Vector, N_Vector, N_Vector z) {
         N_VConst(4.25, z);
         return 0.0;
       }},
      {"Prod",
       [](N_Vector x, N_Vector y, N_Vector, N_Vector z) {
         N_VProd(x, y, z);
         return 0.0;
       }},
      {"Div",
       [](N_Vector x, N_Vector y, N_Vector, N_Vector z) {
         N_VDiv(x, y, z);
         return 0.0;
       }},
      {"Scale",
       [](N_Vector x, N_Vector, N_Vector, N_Vector z) {
         N_VScale(-3.0, x, z);
         return 0.0;
       }},
      {"ScaleInPlace",
       [](N_Vector x, N_Vector, N_Vector, N_Vector) {
         N_VScale(0.5, x, x);
         return 0.0;
       }},
      {"Abs",
       [](N_Vector x, N_Vector, N_Vector, N_Vector z) {
         N_VAbs(x, z);
         return 0.0;
       }},
      {"Inv",
       [](N_Vector x, N_Vector, N_Vector, N_Vector z) {
         N_VInv(x, z);
         return 0.0;
       }},
      {"AddConst",
       [](N_Vector x, N_Vector, N_Vector, N_Vector z) {
         N_VAddConst(x, 0.75, z);
         return 0.0;
       }},
      {"DotProd", [](N_Vector x, N_Vector y, N_Vector, N_Vector) { return N_VDotProd(x, y); }},
      {"MaxNorm", [](N_Vector x, N_Vector, N_Vector, N_Vector) { return N_VMaxNorm(x); }},
      {"WrmsNorm", [](N_Vector x, N_Vector, N_Vector w, N_Vector) { return N_VWrmsNorm(x, w); }},
      {"Min", [](N_Vector x, N_Vector, N_Vector, N_Vector) { return N_VMin(x); }},
      {"LinearCombinationOfOne",
       [](N_Vector x, N_Vector, N_Vector, N_Vector z) {
         double c[] = {2.0};
         N_Vector X[] = {x};
         // N_VLinearCombination returns an int status. Casting it to double makes the status the
         // scalar that gets compared.
         return static_cast<double>(N_VLinearCombination(1, c, X, z));
       }},
      {"LinearCombinationOverFirst",
       [](N_Vector x, N_Vector y, N_Vector w, N_Vector z) {
         double c[] = {1.0, -0.5, 0.25, 2.0};
         N_Vector X[] = {x, y, w, z};
         // The output x is also X[0] with coefficient 1.0, so x becomes x - 0.5y + 0.25w + 2z.
         return static_cast<double>(N_VLinearCombination(4, c, X, x));
       }},
      {"ScaleAddMulti",
       [](N_Vector x, N_Vector y, N_Vector w, N_Vector z) {
         double a[] = {0.5, -1.5};
         N_Vector Y[] = {y, w};
         // Each output is a[i]*x + Y[i], so z = 0.5x + y and w = -1.5x + w.
         N_Vector Z[] = {z, w};  // the second written over its own input
         return static_cast<double>(N_VScaleAddMulti(2, a, x, Y, Z));
       }},
  };
}

TEST(SerialVectorOps, EachOperationGivesWhatTheLibraryGives) {
  SUNContext context = nullptr;
  ASSERT_EQ(sundials::CreateContext(&context), 0);
  for (const Operation& operation : Operations()) {
    SCOPED_TRACE(operation.name);
    // Both sets of vectors are built fresh for every operation, so an in-place write in one case
    // never carries into the next.
    Vectors library(context, false), fast(context, true);
    const double expected = operation.apply(library.v[0], library.v[1], library.v[2], library.v[3]);
    const double got = operation.apply(fast.v[0], fast.v[1], fast.v[2], fast.v[3]);
    // The tolerance scales with |expected|. Every operation that returns 0.0 or a zero status
    // therefore has to match exactly.
    EXPECT_NEAR(got, expected, 1e-14 * std::abs(expected));
    // All four vectors are compared, not only the outputs, so a write to a vector that should stay
    // untouched also fails. The first element that differs ends the whole test, not just this
    // operation.
    for (int k = 0; k < 4; ++k)
      for (long i = 0; i < kLength; ++i)
        ASSERT_NEAR(NV_Ith_S(fast.v[k], i), NV_Ith_S(library.v[k], i),
                    1e-14 * std::abs(NV_Ith_S(library.v[k], i)))
            << "vector " << k << ", element " << i;
  }
  // The context is freed only after every Vectors instance, each scoped to one loop pass, has
  // destroyed its vectors.
  SUNContext_Free(&context);
}

}  // namespace
}  // namespace corvane
