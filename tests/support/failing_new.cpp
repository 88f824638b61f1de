// Replaces the global operator new and delete of the test binary, so that a test can make one
// allocation fail where the system would never run out.
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace flowshop {
namespace {

// 0 while disarmed. Only the test's own thread arms it, and only around calls it makes itself.
std::size_t Countdown = 0;

}  // namespace

void FailAllocation(std::size_t Count) { Countdown = Count; }

bool AllocationStillArmed() {
  const bool Armed = Countdown != 0;
  Countdown = 0;
  return Armed;
}

}  // namespace flowshop

void* operator new(std::size_t Size) {
  if (flowshop::Countdown != 0 && --flowshop::Countdown == 0) throw std::bad_alloc();
  // malloc and free on both sides, so that a sanitizer sees matching pairs.
  if (void* Memory = std::malloc(Size == 0 ? 1 : Size)) return Memory;
  throw std::bad_alloc();
}

// The library's temporary buffers (std::stable_sort's) ask for memory without exceptions and give
// it back through the plain delete: the same malloc and free, and the same armed failure.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  if (flowshop::Countdown != 0 && --flowshop::Countdown == 0) return nullptr;
  return std::malloc(Size == 0 ? 1 : Size);
}

void operator delete(void* Memory) noexcept { std::free(Memory); }
void operator delete(void* Memory, std::size_t) noexcept { std::free(Memory); }
void operator delete(void* Memory, const std::nothrow_t&) noexcept { std::free(Memory); }
