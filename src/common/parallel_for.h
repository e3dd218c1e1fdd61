#pragma once

// Work on many independent items, spread over a few threads.

#include <cstddef>
#include <functional>

namespace corvane {

// Calls work(i) for every i in [0, count), on at most `threads` threads at
// once (the calling thread is one of them), each item once, taken in order.
// Returns when every call has returned. An exception thrown by work, on any
// thread, stops the items not started yet and is thrown again here once every
// thread has stopped.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work);

// The processors this machine has, at least 1: the default number of threads.
int ProcessorCount();

}  // namespace corvane
