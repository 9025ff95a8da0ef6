#pragma once
// Counts every heap allocation of the program: the global operator new is
// replaced by one that counts and then takes the memory from malloc. A
// benchmark reads bench::Allocations() before and after what it measures.
// Include it in exactly one source file of a benchmark program (each
// benchmark here is one file).
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_AllocationCount{0};
inline long Allocations() { return g_AllocationCount.load(std::memory_order_relaxed); }
}  // namespace bench

// The replaced operators pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
