#pragma once

// Readable names for the cases of parameterised tests, so that `ctest -N`
// and a failure say which case it is instead of printing the parameter's
// bytes.

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace corvane::test {

// The words of a case's description joined into a test name: "a time
// outside the run" gives "ATimeOutsideTheRun".
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool upper = true;
  for (const char c : what) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name.empty() ? "Case" : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for parameters with a
// `what` description.
struct NamedByWhat {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace corvane::test
