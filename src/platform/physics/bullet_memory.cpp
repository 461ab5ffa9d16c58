#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace plat::bullet_memory {

namespace {

// Size classes: 16-byte steps up to 1 KiB, then powers of two up to 1 MiB; a larger block goes
// straight to the heap and back. Each block carries its class in a 16-byte header.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallStep = 16, kSmallLimit = 1024, kLargeLimit = std::size_t{1} << 20;
constexpr int kSmallClasses = static_cast<int>(kSmallLimit / kSmallStep);  // 64
constexpr int kClasses = kSmallClasses + 10;                               // 2 KiB .. 1 MiB
constexpr uint32_t kUnpooled = ~0u;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, set up before any constructor runs, so it serves allocations at any time.
FreeBlock* g_free[kClasses] = {};
int g_waiting[kClasses] = {};
std::mutex g_lock;

int ClassOf(std::size_t n) {
  if (n <= kSmallLimit) return static_cast<int>((n + kSmallStep - 1) / kSmallStep) - (n ? 1 : 0);
  if (n > kLargeLimit) return -1;
  int c = kSmallClasses;
  for (std::size_t size = 2 * kSmallLimit; size < n; size *= 2) ++c;
  return c;
}

std::size_t SizeOf(int c) {
  return c < kSmallClasses ? static_cast<std::size_t>(c + 1) * kSmallStep : (2 * kSmallLimit) << (c - kSmallClasses);
}

void* FromHeap(std::size_t bytes, uint32_t cls) {
  auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
  if (!raw) return nullptr;
  *reinterpret_cast<uint32_t*>(raw) = cls;
  return raw + kHeader;
}

void* Alloc(std::size_t n) {
  const int c = ClassOf(n);
  if (c < 0) return FromHeap(n, kUnpooled);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (FreeBlock* b = g_free[c]) {
      g_free[c] = b->next;
      --g_waiting[c];
      return b;
    }
  }
  return FromHeap(SizeOf(c), static_cast<uint32_t>(c));
}

void Free(void* p) {
  if (!p) return;
  auto* raw = static_cast<unsigned char*>(p) - kHeader;
  const uint32_t c = *reinterpret_cast<uint32_t*>(raw);
  if (c == kUnpooled) {
    std::free(raw);
    return;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_free[c];
  g_free[c] = b;
  ++g_waiting[c];
}

// Bullet is handed these before any of its objects exist (at static initialisation).
const bool g_installed = [] {
  btAlignedAllocSetCustom(&Alloc, &Free);
  return true;
}();

}  // namespace

void StockEverySize(std::size_t upTo, int count) {
  if (!g_installed) return;
  for (int c = 0; c < kClasses && SizeOf(c) <= upTo; ++c) {
    int missing;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      missing = count - g_waiting[c];
    }
    for (int i = 0; i < missing; ++i) Free(FromHeap(SizeOf(c), static_cast<uint32_t>(c)));
  }
}

void Stock(std::size_t bytes, int count) {
  // As Bullet asks for it: its aligned allocation adds room for the alignment and a pointer.
  const int c = ClassOf(bytes + sizeof(void*) + 15);
  if (!g_installed || c < 0) return;
  int missing;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    missing = count - g_waiting[c];
  }
  for (int i = 0; i < missing; ++i) Free(FromHeap(SizeOf(c), static_cast<uint32_t>(c)));
}

}  // namespace plat::bullet_memory
