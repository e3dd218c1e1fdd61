#pragma once

#include <string>

namespace corvane {

// What the exception being handled says, for a user: "not enough memory" for
// an allocation that failed, the message of any other standard exception, and
// "an unknown failure" otherwise. Call only inside a catch block.
std::string CurrentExceptionText();

}  // namespace corvane
