#pragma once

// A benchmark's set-up that fails measures nothing: it stops with the reason.

#include <cstdio>
#include <cstdlib>

#include "common/status.h"

namespace corvane {

inline void Must(const Status& status) {
  if (status.ok()) return;
  std::fprintf(stderr, "benchmark set-up failed: %s %s\n", status.text().c_str(),
               status.detail().c_str());
  std::abort();
}

}  // namespace corvane
