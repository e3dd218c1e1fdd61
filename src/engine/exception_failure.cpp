/*
 * Rethrows a stored exception to read its message, falling back to a fixed phrase for exceptions
 * not derived from std::exception.
 */
#include "engine/exception_failure.h"

namespace corvane {

std::string ExceptionFailure(const std::string& context, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return context + ": " + e.what();
  } catch (...) {
    return context + ": an exception of unknown type";
  }
}

}  // namespace corvane
