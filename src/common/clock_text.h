#pragma once

#include <string>

namespace corvane {

// A duration as a clock reads it, rounded to whole seconds: 0:42, 12:05, 1:02:03.
std::string ClockText(double seconds);

}  // namespace corvane
