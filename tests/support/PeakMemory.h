#pragma once
// How much the peak resident memory grows while Work runs, measured in a child process so
// that nothing the test process held before counts. For tests that bound the memory an
// operation takes in proportion to its input.
#include <cstdint>
#include <functional>

// The growth of the child's peak resident memory in bytes, or -1 when the child could not
// be started or did not finish normally (an exception in Work counts as not finishing).
std::int64_t PeakMemoryGrowth(const std::function<void()>& Work);
