/*
 * Checks the text helpers against a TextLedger that each test creates and that counts blocks
 * handed out, live and wrongly released. join_text copies its parts into exactly one new block,
 * treating null parts as empty, and release_text gives that block back. OwnedText holds one such
 * block and releases it once, with a move leaving the source empty. When the ledger is told to
 * fail, allocation throws OutOfMemory instead of returning null.
 */
#include "calc/text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/text_ledger.h"

namespace kalvoro {
namespace {

using testing::OutOfMemory;
using testing::TextLedger;

TEST(TextLength, CountsTheBytesBeforeTheNul) {
  EXPECT_EQ(text_length(nullptr), 0u);  // absent
  EXPECT_EQ(text_length(texts::kEmpty), 0u);
  EXPECT_EQ(text_length("\xC3\xD7"), 2u);  // 米: two GBK bytes
}

TEST(JoinText, JoinsPartsWithoutSeparatorsAndSkipsAbsentOnes) {
  struct Case {
    const char* why;
    std::initializer_list<Text> parts;
    std::string expected;
  };
  const Case cases[] = {
      {"a range result",
       {"2.9", texts::kDash, "4.3", texts::kMetre},
       "2.9\xA1\xAA"
       "4.3\xC3\xD7"},
      {"an absent part counts as empty",
       {texts::kDash, nullptr, texts::kMetre},
       "\xA1\xAA\xC3\xD7"},
      {"one part is copied", {texts::kCredit}, texts::kCredit},
  };
  for (const Case& c : cases) {
    TextLedger ledger;
    Text joined = join_text(c.parts);
    EXPECT_EQ(std::string(joined), c.expected) << c.why;
    // However many parts there are, a join holds exactly one live block until it is released.
    EXPECT_EQ(ledger.live(), 1u) << c.why;
    release_text(joined);
    EXPECT_EQ(ledger.live(), 0u) << c.why;
  }
}

TEST(JoinText, AllEmptyPartsGiveANewEmptyTextNotAnAbsentOne) {
  TextLedger ledger;
  // Even when every part is empty, the join returns a fresh block rather than null or the shared
  // empty constant.
  Text joined = join_text({nullptr, texts::kEmpty, nullptr});
  ASSERT_NE(joined, nullptr);
  EXPECT_NE(joined, texts::kEmpty);  // a block of its own, not the constant
  EXPECT_EQ(text_length(joined), 0u);
  EXPECT_EQ(ledger.handed_out(), 1u);
  release_text(joined);
}

TEST(ReleaseText, IgnoresAnAbsentText) {
  TextLedger ledger;
  release_text(nullptr);
  EXPECT_EQ(ledger.bad_releases(), 0u);
}

TEST(OwnedText, GivesItsTextBackExactlyOnce) {
  TextLedger ledger;
  {
    OwnedText a(join_text({"x"}));
    OwnedText b(std::move(a));
    // The moved-from wrapper holds null, so only b can release the block.
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_STREQ(b.or_empty(), "x");
    // reset releases the block at once, before the scope ends.
    b.reset();
    EXPECT_EQ(ledger.live(), 0u);
    OwnedText c;
    EXPECT_STREQ(c.or_empty(), "");
  }
  EXPECT_EQ(ledger.live(), 0u);
  EXPECT_EQ(ledger.bad_releases(), 0u);
}

TEST(OutOfMemory, RunsTheHandlerInsteadOfHandingOutNull) {
  TextLedger ledger;
  // With fail_after(0), the very first allocation fails.
  ledger.fail_after(0);
  EXPECT_THROW(join_text({"2.9", texts::kMetre}), OutOfMemory);
  EXPECT_THROW(allocate_text(3), OutOfMemory);
  // A failed join leaves no block behind.
  EXPECT_EQ(ledger.live(), 0u);
}

TEST(OutOfMemory, ARequestThatCannotBeSizedIsOutOfMemoryToo) {
  TextLedger ledger;
  // The largest size_t is requested, which no block size can be computed for, and it still ends in
  // OutOfMemory.
  EXPECT_THROW(allocate_text(static_cast<std::size_t>(-1)), OutOfMemory);
}

}  // namespace
}  // namespace kalvoro
