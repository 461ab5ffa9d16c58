// Counts every C++ heap allocation (`new`) of the program: include it in the one source of a
// bench or of a test program that counts them. Bullet's own aligned allocations go to malloc and
// are not counted.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> g_allocations{0};
inline void (*g_onAllocation)() = nullptr;  // called on each one while set
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench

// Kept out of line: inlined into callers, the compiler takes malloc() paired with the operators'
// free() for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (bench::g_onAllocation) bench::g_onAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
