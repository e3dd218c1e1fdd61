#include "python/interruptible.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace corvane::python {
namespace {

namespace py = pybind11;

// The work's thread, and its end for a waiting thread to see.
class Worker {
 public:
  explicit Worker(const std::function<void()>& work)
      : thread_([this, &work] {
          try {
            work();
          } catch (...) {
            failure_ = std::current_exception();
          }
          const std::lock_guard lock(mutex_);
          done_ = true;
          ended_.notify_all();
        }) {}
  ~Worker() { thread_.join(); }

  // Waits up to `period` without the GIL; true once the work has ended.
  bool WaitFor(std::chrono::milliseconds period) {
    const py::gil_scoped_release release;
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, period, [this] { return done_; });
  }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

void RunInterruptibly(const std::function<void()>& work, std::atomic<bool>& stop,
                      const py::object& stopEvent) {
  std::optional<py::error_already_set> raised;  // Ctrl-C, or a fault of the stop event
  // An event set already stops the work from its start, however short it is.
  if (!stopEvent.is_none() && py::bool_(stopEvent.attr("is_set")())) stop = true;
  {
    Worker worker(work);
    while (!worker.WaitFor(std::chrono::milliseconds(100))) {
      if (raised) continue;
      try {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (!stopEvent.is_none() && py::bool_(stopEvent.attr("is_set")())) stop = true;
      } catch (py::error_already_set& error) {
        raised.emplace(std::move(error));
        stop = true;
      }
    }
    worker.RethrowFailure();
  }
  if (raised) throw std::move(*raised);
}

}  // namespace corvane::python
