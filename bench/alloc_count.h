// Counts every heap allocation of the program at the C library: malloc, calloc, realloc and the
// aligned allocations, so C++ `new` (which takes its memory from malloc) and Bullet's own aligned
// allocations are counted alike. Include it in the one source of a bench or of a test program
// that counts them: the program's own malloc family stands in front of the C library's (the C
// library supports replacing them) and hands every call on to it.
#pragma once
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
void __libc_free(void*);
}

namespace bench {
inline std::atomic<uint64_t> g_allocations{0};
inline void (*g_onAllocation)() = nullptr;  // called on each one while set
// While set, allocations are neither counted nor reported (the site recorder's own work).
inline thread_local bool g_quiet = false;
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline void NoteAllocation() {
  if (g_quiet) return;
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (auto* on = g_onAllocation) on();
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t n) {
  bench::NoteAllocation();
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  bench::NoteAllocation();
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
  bench::NoteAllocation();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
  bench::NoteAllocation();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  bench::NoteAllocation();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  bench::NoteAllocation();
  void* p = __libc_memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t n) {
  bench::NoteAllocation();
  return __libc_valloc(n);
}
void* pvalloc(std::size_t n) {
  bench::NoteAllocation();
  return __libc_pvalloc(n);
}
}
