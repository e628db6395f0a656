#pragma once
// How much the peak resident memory grows while Work runs, measured in a child process so
// that nothing the test process held before counts. For tests that bound the memory an
// operation takes in proportion to its input.
#include <cstdint>
#include <functional>

// The growth of the child's peak resident memory in bytes, or -1 when the child could not
// be started or did not finish normally (an exception in Work counts as not finishing).
std::int64_t PeakMemoryGrowth(const std::function<void()>& Work);

// True in a build with AddressSanitizer: its shadow memory and the freed blocks it keeps
// make resident memory no measure of the program's own, so memory bounds are not checked.
constexpr bool AddressSanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
