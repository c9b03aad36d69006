// The test suites' text allocator: the allocation ledger
// (tests/support/allocation_ledger.h) failing the test on a release of a
// block it does not hold, and throwing OutOfMemory when memory runs out.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/allocation_ledger.h"

namespace kalvoro::testing {

// Thrown by the out-of-memory handler that TextLedger installs, so a test
// can see that the handler ran instead of a crash.
struct OutOfMemory : std::runtime_error {
  OutOfMemory() : std::runtime_error("text allocation failed") {}
};

class TextLedger : public AllocationLedger {
 public:
  TextLedger()
      : AllocationLedger(
            [](const void*) { ADD_FAILURE() << "release of a block that is not handed out"; },
            [] { throw OutOfMemory(); }) {}
};

}  // namespace kalvoro::testing
