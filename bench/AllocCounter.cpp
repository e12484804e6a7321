/*
 * Replaces global allocation operators so that a request through them adds one to a process-wide
 * counter before the C heap supplies the memory. Deletes leave the counter alone and nothing
 * resets it, so a caller measures a stretch of code by the difference of two AllocationCount
 * readings. WaitForAnalytics belongs before the first reading, as pending events handled on
 * another thread would raise the same counter.
 */
#include "AllocCounter.h"

#include "ads/AnalyticManager.h"
#include "platform/engine/Find.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

namespace kitout::bench {
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void WaitForAnalytics() {
  AnalyticManager* analytics = FindObjectOfType<AnalyticManager>();
  if (!analytics) return;
  // Gives up after 200 polls of 5 ms, even with events still pending.
  for (int i = 0; i < 200 && analytics->PendingCount() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The last event is counted out before it is written.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
}  // namespace kitout::bench

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // A size of zero asks for one byte, because malloc(0) may return null, which would be taken for
  // exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment: 40 bytes at alignment 32 become 71 / 32 *
  // 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and from aligned_alloc both go back through free, so size and alignment are
// ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
