// The evaluation rule as the test programs' set-up leaves the units (every
// test program's main calls it, as the program's start-up does), and what
// calc relies on under it.
#include "calc/fp_environment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>

#include "fpu/evaluation_rule.h"

namespace kalvoro {
namespace {

using fpu::set_evaluation_environment;

TEST(EvaluationEnvironment, StartUpPutsBothUnitsUnderTheRule) {
  // Away from the rule first: both units rounding upward.
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  ASSERT_NE(fpu::sse_control_status() & 0x6000u, 0u);
  set_evaluation_environment();
  EXPECT_EQ(fpu::x87_control_word() & 0x1F3F, 0x037F & 0x1F3F);  // masks, precision, rounding
  EXPECT_EQ(fpu::sse_control_status() & ~0x3Fu, 0x1F80u);        // status flags aside
}

TEST(EvaluationEnvironment, ChainsKeepSixtyFourBitsAndInvalidGivesTheDefaultNaN) {
  set_evaluation_environment();
  // 1 + 2^-60 needs 61 significant bits: kept with a 64-bit significand,
  // lost with 53.
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-60L;
  const long double sum = one + tiny;
  EXPECT_EQ(static_cast<double>((sum - one) * 0x1p60L), 1.0);
  // 0 / 0 under masked exceptions: sign set, quiet, nothing else.
  volatile long double zero = 0.0L;
  const double nan = static_cast<double>(zero / zero);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(nan), 0xFFF8000000000000u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kDefaultNaN), 0xFFF8000000000000u);
  // A non-zero number over zero: an infinity, no trap.
  EXPECT_EQ(static_cast<double>(one / zero), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace kalvoro
