#pragma once

// The reason an integrator gives when the model's derivative throws: the run
// then ends as a numeric failure with it, whichever the solver.

#include <exception>
#include <string>

namespace corvane {

// `context`, a colon and the exception's message.
std::string ExceptionFailure(const std::string& context, const std::exception_ptr& error);

// The context of an exception thrown by a derivative evaluation.
inline constexpr const char* kDerivativeFailed = "the model's derivative failed";

}  // namespace corvane
