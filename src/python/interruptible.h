#pragma once

// Long work from Python: the work runs on a thread of its own while the
// calling thread waits without the GIL, so that other Python threads run
// meanwhile. Every 100 ms the waiting thread takes the GIL to see whether
// Ctrl-C was pressed or the caller's stop event (any object with is_set(),
// threading.Event for one) is set, and then sets `stop`, which the work polls.
// After Ctrl-C the work ends as a stop does and KeyboardInterrupt is raised.

#include <atomic>
#include <functional>

#include <pybind11/pybind11.h>

namespace corvane::python {

void RunInterruptibly(const std::function<void()>& work, std::atomic<bool>& stop,
                      const pybind11::object& stopEvent);

}  // namespace corvane::python
