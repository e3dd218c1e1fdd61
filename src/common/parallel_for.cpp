#include "common/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace corvane {

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t item = next++; item < count; item = next++)
      work(item);
  };
  const std::size_t helpers =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count) - (count > 0);
  std::vector<std::jthread> pool;
  for (std::size_t k = 0; k < helpers; ++k)
    pool.emplace_back(worker);
  worker();
}  // on leaving, the pool's threads are joined

}  // namespace corvane
