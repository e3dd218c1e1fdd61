#pragma once

// Counts every allocation a program makes, by replacing the global operators
// new and delete. Include it in exactly one source file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace corvane::test {
inline std::atomic<long> allocations{0};
}  // namespace corvane::test

[[gnu::noinline]] void* operator new(std::size_t size) {
  corvane::test::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
