// The one ledger of text allocations behind the test suites' TextLedger
// (tests/support/text_ledger.h) and the fuzz targets' checks
// (fuzz/fuzz_support.h): while it lives, every Text is allocated from it.
// It keeps each block it hands out, tells its owner of a release of a block
// it does not hold (double release, constant text, foreign pointer), and
// can be told to run out of memory.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "calc/text.h"

namespace kalvoro::testing {

class AllocationLedger {
 public:
  // Called on a release of a block the ledger does not hold, after it is
  // counted; the block is left alone.
  using BadRelease = void (*)(const void* block);

  // Installs the ledger as the text allocator and `out_of_memory` as the
  // out-of-memory handler; the destructor puts back the ones it replaced and
  // frees what is still handed out. One ledger at a time: a ledger made
  // while another lives takes over until it ends.
  AllocationLedger(BadRelease bad_release, OutOfMemoryHandler out_of_memory);
  ~AllocationLedger();
  AllocationLedger(const AllocationLedger&) = delete;
  AllocationLedger& operator=(const AllocationLedger&) = delete;

  std::size_t live() const { return live_.size(); }
  std::size_t handed_out() const { return handed_out_; }
  std::size_t bad_releases() const { return bad_releases_; }
  bool holds(const void* block) const { return live_.count(const_cast<void*>(block)) == 1; }
  // Allocations from the next one on fail, after `successes` more succeed.
  void fail_after(std::size_t successes) { fail_after_ = static_cast<long long>(successes); }

 private:
  static void* allocate(std::size_t bytes);
  static void release(void* block);

  std::unordered_set<void*> live_;
  std::size_t handed_out_ = 0;
  std::size_t bad_releases_ = 0;
  long long fail_after_ = -1;
  BadRelease bad_release_;
  AllocationLedger* previous_ledger_;
  TextAllocator previous_allocator_;
  OutOfMemoryHandler previous_handler_;
};

}  // namespace kalvoro::testing
