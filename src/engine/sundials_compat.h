#pragma once

// The SUNDIALS calls whose form differs between versions 6 and 7, chosen by
// the library's version macros: the real type, creating a context, and taking
// over the library's error messages. Everything else the stiff solver calls
// is the same in both.

#include <sundials/sundials_config.h>
#include <sundials/sundials_context.h>
#include <sundials/sundials_types.h>

#include <string>
#include <type_traits>

#if SUNDIALS_VERSION_MAJOR < 6
#error "The stiff solver needs SUNDIALS 6 or later (contexts)."
#endif

namespace corvane::sundials {

#if SUNDIALS_VERSION_MAJOR >= 7
using Real = sunrealtype;
#else
using Real = realtype;
#endif
static_assert(std::is_same_v<Real, double>, "The stiff solver needs SUNDIALS in double precision.");

// Creates a context without a communicator; the library's code, 0 on success.
int CreateContext(SUNContext* context);

// From now on the library's error messages about `cvodeMemory` (version 6)
// or from `context` (version 7) are written into *message, the last one
// kept, instead of to standard error. The library's code, 0 on success.
int KeepErrorMessages(SUNContext context, void* cvodeMemory, std::string* message);

}  // namespace corvane::sundials
