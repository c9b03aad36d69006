/*
 * Text allocations and releases go through the ledger in g_current, so the static callbacks reach
 * the live instance; construction chains to the previous ledger and installs them, destruction
 * restores the previous ones and frees blocks still held.
 */
#include "tests/support/allocation_ledger.h"

#include <cstdlib>

namespace kalvoro::testing {

namespace {

AllocationLedger* g_current = nullptr;

}  // namespace

AllocationLedger::AllocationLedger(BadRelease bad_release, OutOfMemoryHandler out_of_memory)
    : bad_release_(bad_release),
      previous_ledger_(g_current),
      previous_allocator_(set_text_allocator({&allocate, &release})),
      previous_handler_(set_out_of_memory_handler(out_of_memory)) {
  g_current = this;
}

AllocationLedger::~AllocationLedger() {
  set_text_allocator(previous_allocator_);
  set_out_of_memory_handler(previous_handler_);
  g_current = previous_ledger_;
  for (void* block : live_) std::free(block);
}

void* AllocationLedger::allocate(std::size_t bytes) {
  AllocationLedger& self = *g_current;
  // fail_after_ of -1 never fails; at 0 each allocation returns null without calling malloc.
  if (self.fail_after_ == 0) return nullptr;
  if (self.fail_after_ > 0) --self.fail_after_;
  void* block = std::malloc(bytes);
  if (block != nullptr) {
    self.live_.insert(block);
    ++self.handed_out_;
  }
  return block;
}

void AllocationLedger::release(void* block) {
  AllocationLedger& self = *g_current;
  // A block not in live_ (freed twice or never handed out) is counted and reported, not freed.
  if (self.live_.erase(block) == 0) {
    ++self.bad_releases_;
    self.bad_release_(block);
    return;
  }
  std::free(block);
}

}  // namespace kalvoro::testing
