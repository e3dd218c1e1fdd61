#pragma once

// The vector operations the stiff solver does on every step (linear sums,
// scalings, norms and the fused combinations of its history), compiled with
// this program's optimisation. The serial vectors of the SUNDIALS library in
// the distribution come unoptimised, with one running sum in each norm, and
// took about a third of a long run.

#include <sundials/sundials_nvector.h>

namespace corvane {

// `vector` (null passes through), made to use these operations, as is every
// vector the solver later clones from it. It must be a serial vector.
N_Vector WithFastVectorOps(N_Vector vector);

}  // namespace corvane
