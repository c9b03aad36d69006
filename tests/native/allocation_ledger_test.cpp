// The allocation ledger that the suites and the fuzz targets count texts
// with: it has to see the faults it is there to catch.
#include "tests/support/allocation_ledger.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "calc/text.h"
#include "tests/support/text_ledger.h"

namespace kalvoro {
namespace {

using testing::AllocationLedger;
using testing::TextLedger;

std::vector<const void*>& reported() {
  static std::vector<const void*> blocks;
  return blocks;
}

constexpr char kConstant[] = "constant";

// A second release of a text, and a release of one it never handed out,
// are each counted and reported, and the block is left alone (a second
// free would corrupt the heap before any check could see it).
TEST(AllocationLedger, ReportsEachReleaseOfABlockItDoesNotHold) {
  reported().clear();
  AllocationLedger ledger([](const void* block) { reported().push_back(block); },
                          [] { std::abort(); });
  const Text text = join_text({"x"});
  EXPECT_TRUE(ledger.holds(text));
  release_text(text);
  EXPECT_FALSE(ledger.holds(text));
  release_text(text);
  release_text(kConstant);
  EXPECT_EQ(ledger.bad_releases(), 2u);
  EXPECT_EQ(reported(), (std::vector<const void*>{text, kConstant}));
  EXPECT_EQ(ledger.handed_out(), 1u);
  EXPECT_EQ(ledger.live(), 0u);
}

TEST(TextLedger, FailsTheTestOnAReleaseOfABlockItDoesNotHold) {
  EXPECT_NONFATAL_FAILURE(
      {
        TextLedger ledger;
        release_text(kConstant);
      },
      "release of a block that is not handed out");
}

// A ledger made while another lives takes over until it ends, then the
// first counts again; what the inner one still holds is freed with it.
TEST(TextLedger, AnInnerLedgerGivesTheTextsBackToTheOuterOneWhenItEnds) {
  TextLedger outer;
  {
    TextLedger inner;
    join_text({"kept"});
    EXPECT_EQ(inner.live(), 1u);
    EXPECT_EQ(outer.handed_out(), 0u);
  }
  const Text text = join_text({"after"});
  EXPECT_EQ(outer.live(), 1u);
  release_text(text);
  EXPECT_EQ(outer.live(), 0u);
  EXPECT_EQ(outer.bad_releases(), 0u);
}

}  // namespace
}  // namespace kalvoro
