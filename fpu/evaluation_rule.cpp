#include "fpu/evaluation_rule.h"

namespace kalvoro::fpu {

namespace {
// x87 control word: bits 0-5 mask the six exceptions, bits 8-9 = 11 select
// the 64-bit significand, bits 10-11 = 00 round to nearest.
constexpr unsigned short kX87Rule = 0x037F;
// MXCSR: bits 7-12 mask the six exceptions, rounding bits 13-14 = 00, FTZ
// (bit 15) and DAZ (bit 6) off.
constexpr unsigned int kSseRule = 0x1F80;
// x87 status word: the six exception flags (bits 0-5), the error summary
// (bit 7) and busy (bit 15), which mirrors it.
constexpr unsigned short kX87ExceptionFlags = 0x003F;
constexpr unsigned short kX87ErrorSummary = 0x8080;

// FNCLEX, not FCLEX: the waiting form would first raise an exception that
// foreign code left pending.
void load_rule() noexcept {
  unsigned short cw = kX87Rule;
  unsigned int csr = kSseRule;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
  asm volatile("ldmxcsr %0" : : "m"(csr));
}
}  // namespace

void set_evaluation_environment() noexcept { load_rule(); }

unsigned short x87_control_word() noexcept {
  unsigned short cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

unsigned short x87_status_word() noexcept {
  unsigned short sw = 0;
  asm volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

unsigned int sse_control_status() noexcept {
  unsigned int csr = 0;
  asm volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}

namespace {
// The innermost scope of the program's thread.
EvaluationScope* g_innermost = nullptr;
}  // namespace

EvaluationScope::EvaluationScope() noexcept : outer_(g_innermost) {
  take_over();
  g_innermost = this;
}

EvaluationScope::~EvaluationScope() noexcept {
  g_innermost = outer_;
  give_back();
}

void EvaluationScope::take_over() noexcept {
  // FNSTENV is non-waiting too (it masks the x87 exceptions as it stores,
  // which the rule's control word then replaces).
  asm volatile("fnstenv %0" : "=m"(x87_));
  asm volatile("stmxcsr %0" : "=m"(sse_));
  load_rule();
}

void EvaluationScope::give_back() noexcept {
  X87Environment found = x87_;
  // Flags of exceptions that the found control word unmasks go, and with
  // them the summary of pending ones; masked flags stay as found.
  const auto unmasked = static_cast<unsigned short>(~found.control & kX87ExceptionFlags);
  found.status = static_cast<unsigned short>(found.status & ~(unmasked | kX87ErrorSummary));
  asm volatile("fnclex\n\tfldenv %0" : : "m"(found));
  asm volatile("ldmxcsr %0" : : "m"(sse_));
}

ForeignCall::ForeignCall() noexcept
    : scope_(g_innermost != nullptr && !g_innermost->out_ ? g_innermost : nullptr) {
  if (scope_ == nullptr) return;
  scope_->out_ = true;
  scope_->give_back();
}

ForeignCall::~ForeignCall() noexcept {
  if (scope_ == nullptr) return;
  scope_->take_over();
  scope_->out_ = false;
}

}  // namespace kalvoro::fpu
