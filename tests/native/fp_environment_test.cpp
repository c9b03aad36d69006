// The evaluation rule as the test programs' set-up leaves the units (every
// test program's main calls it, as the program's start-up does), what calc
// relies on under it, and the scope that the shell runs each handler in,
// entered from the states that foreign code leaves behind.
#include "calc/fp_environment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/rows.h"
#include "fpu/evaluation_rule.h"
#include "model/memory_boxes.h"
#include "tests/support/worked_examples.h"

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

// A state that foreign code leaves on the thread: the x87 control word, the
// MXCSR and x87 exception flags (with the error summary when one of them is
// unmasked, which makes it pending: the next waiting x87 instruction faults).
struct ForeignState {
  const char* what;
  unsigned short x87;
  unsigned int sse;
  unsigned short x87_flags;
};

constexpr unsigned short kZeroDivideFlag = 0x04, kPrecisionFlag = 0x20;

const ForeignState kForeignStates[] = {
    {"24-bit precision, round toward zero; SSE toward zero, FTZ, DAZ", 0x0C7F, 0xFFC0, 0},
    {"invalid, zero-divide and overflow unmasked", 0x1372, 0x1F80, 0},
    {"the same, a zero-divide pending, a masked inexact flag set", 0x1372, 0x1F80 | 0x01,
     kZeroDivideFlag | kPrecisionFlag},
};

void enter(const ForeignState& state) {
  fpu::X87Environment environment{};
  asm volatile("fnstenv %0" : "=m"(environment));
  environment.control = state.x87;
  const bool pending = (state.x87_flags & ~state.x87 & 0x3F) != 0;
  environment.status = static_cast<unsigned short>((environment.status & ~0x80BF) |
                                                   state.x87_flags | (pending ? 0x8080 : 0));
  unsigned int sse = state.sse;
  asm volatile("fldenv %0" : : "m"(environment));
  asm volatile("ldmxcsr %0" : : "m"(sse));
}

// Each row's worked example through its handler; the rows whose results differ.
std::vector<std::string> rows_that_differ() {
  std::vector<std::string> wrong;
  for (const testing::WorkedExample& example : testing::worked_examples()) {
    model::MemoryBoxes boxes;
    const model::ScopedBoxStore attached(boxes);
    for (const testing::BoxText& input : example.inputs) boxes.type(input.box, input.text);
    example.click();
    for (const testing::BoxText& result : example.results) {
      if (boxes.shown(result.box) != result.text) wrong.push_back(example.row);
    }
  }
  return wrong;
}

TEST(EvaluationScope, RunsUnderTheRuleAndGivesBackExactlyWhatItFoundWithNothingPending) {
  for (const ForeignState& state : kForeignStates) {
    SCOPED_TRACE(state.what);
    enter(state);
    {
      const fpu::EvaluationScope scope;
      EXPECT_EQ(fpu::x87_control_word(), 0x037F);
      EXPECT_EQ(fpu::sse_control_status(), 0x1F80u);
      EXPECT_EQ(fpu::x87_status_word() & 0x80BF, 0);
      // Every row's worked example to the byte, and no fault where
      // something overflows or divides by zero on the way.
      EXPECT_EQ(rows_that_differ(), std::vector<std::string>{});
      volatile long double zero = 0.0L, big = 0x1p16000L;
      EXPECT_EQ(static_cast<double>(1.0L / zero), std::numeric_limits<double>::infinity());
      EXPECT_EQ(static_cast<double>(big * big), std::numeric_limits<double>::infinity());
    }
    const unsigned short cw = fpu::x87_control_word();
    const unsigned int csr = fpu::sse_control_status();
    const unsigned short sw = fpu::x87_status_word();
    set_evaluation_environment();
    EXPECT_EQ(cw, state.x87);
    EXPECT_EQ(csr, state.sse);
    // Masked flags as found; no unmasked one, so nothing pending.
    EXPECT_EQ(sw & 0x80BF, state.x87_flags & state.x87 & 0x3F);
  }
}

TEST(EvaluationScope, AForeignCallHasTheFoundStateAndWhatItLeavesIsGivenBack) {
  const ForeignState& found = kForeignStates[0];
  const ForeignState& left = kForeignStates[2];  // with a zero-divide pending
  enter(found);
  {
    const fpu::EvaluationScope scope;
    {
      const fpu::ForeignCall call;
      EXPECT_EQ(fpu::x87_control_word(), found.x87);
      EXPECT_EQ(fpu::sse_control_status(), found.sse);
      {
        const fpu::ForeignCall nested;  // changes nothing
        EXPECT_EQ(fpu::x87_control_word(), found.x87);
      }
      EXPECT_EQ(fpu::x87_control_word(), found.x87);
      enter(left);  // what the foreign code does
    }
    // The rule again, with the pending exception gone: no fault here.
    EXPECT_EQ(fpu::x87_control_word(), 0x037F);
    EXPECT_EQ(fpu::sse_control_status(), 0x1F80u);
    EXPECT_EQ(rows_that_differ(), std::vector<std::string>{});
  }
  const unsigned short cw = fpu::x87_control_word();
  const unsigned int csr = fpu::sse_control_status();
  const unsigned short sw = fpu::x87_status_word();
  set_evaluation_environment();
  EXPECT_EQ(cw, left.x87);
  EXPECT_EQ(csr, left.sse);
  EXPECT_EQ(sw & 0x80BF, kPrecisionFlag);
  // Outside any scope it does nothing.
  {
    const fpu::ForeignCall call;
    EXPECT_EQ(fpu::x87_control_word(), 0x037F);
  }
}

TEST(EvaluationScope, TheForeignRoundingStateChangesResultsWithoutIt) {
  // What the scope above is up against: the worked examples computed in the
  // first foreign state itself come out wrong.
  enter(kForeignStates[0]);
  const std::vector<std::string> wrong = rows_that_differ();
  set_evaluation_environment();
  EXPECT_FALSE(wrong.empty());
}

}  // namespace
}  // namespace kalvoro
