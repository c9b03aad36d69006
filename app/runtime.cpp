// The program's global allocation functions (the replaceable ones of the
// standard library). The library's own throw std::bad_alloc, which would
// bring the whole exception runtime into the program; these end in the
// out-of-memory failure path instead, as a Text that cannot be had does.
// Linked into the program only: the test programs keep the standard ones.
#include <cstdlib>
#include <new>

#include "app/failure_injection.h"
#include "app/fatal.h"

namespace {

// Test builds can make every allocation fail (KALVORO_INJECT_FAILURE=heap).
bool refused() {
  static int refuse = -1;  // not asked yet
  if (refuse < 0) {
    using kalvoro::app::InjectedFailure;
    refuse = kalvoro::app::injected_failure() == InjectedFailure::heap_allocation ? 1 : 0;
  }
  return refuse == 1;
}

}  // namespace

void* operator new(std::size_t bytes) {
  void* block = refused() ? nullptr : std::malloc(bytes != 0 ? bytes : 1);
  if (block == nullptr) kalvoro::app::out_of_memory();
  return block;
}

void* operator new[](std::size_t bytes) { return operator new(bytes); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
