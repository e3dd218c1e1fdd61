#include "sweep/sweep_chunks.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

VariantRange VariantsOfChunk(int chunk, int chunks, int variants) {
  const auto end = [&](int k) {
    return static_cast<int>(static_cast<std::int64_t>(k) * variants / chunks);
  };
  return {end(chunk - 1) + 1, end(chunk)};
}

int ChunkOfVariant(int variant, int chunks, int variants) {
  // The first chunk whose end reaches the variant: ceil(variant * chunks / variants).
  const std::int64_t product = static_cast<std::int64_t>(variant) * chunks;
  return static_cast<int>((product + variants - 1) / variants);
}

int ChunksOfPlan(int variants, int tasks) {
  if (tasks > 0) return std::min(tasks, variants);
  const int chunks = (variants + kVariantsPerChunk - 1) / kVariantsPerChunk;
  return std::clamp(chunks, 1, kMaxDefaultChunks);
}

std::string ArrayRange(const std::vector<int>& tasks) {
  std::string text;
  for (std::size_t first = 0; first < tasks.size();) {
    std::size_t last = first;
    while (last + 1 < tasks.size() && tasks[last + 1] == tasks[last] + 1)
      ++last;
    text += (text.empty() ? "" : ",") + std::to_string(tasks[first]);
    if (last > first) text += "-" + std::to_string(tasks[last]);
    first = last + 1;
  }
  const int running = std::min(static_cast<int>(tasks.size()), kRunningTasksLimit);
  return text + "%" + std::to_string(running);
}

}  // namespace corvane
