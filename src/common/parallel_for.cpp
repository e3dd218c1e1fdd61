#include "common/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failing;
  auto worker = [&] {
    try {
      for (std::size_t item = next++; item < count; item = next++)
        work(item);
    } catch (...) {
      // The first failure ends the work: no further item starts, and the
      // caller gets the exception once every thread has stopped.
      const std::lock_guard<std::mutex> lock(failing);
      if (!failure) failure = std::current_exception();
      next = count;
    }
  };
  {
    const std::size_t helpers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count) - (count > 0);
    std::vector<std::jthread> pool;
    for (std::size_t k = 0; k < helpers; ++k)
      pool.emplace_back(worker);
    worker();
  }  // on leaving, the pool's threads are joined
  if (failure) std::rethrow_exception(failure);
}

int ProcessorCount() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace corvane
