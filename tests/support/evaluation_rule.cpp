/*
 * Set-up forwards to the shell's routine; fnstcw and stmxcsr store the x87 control word and MXCSR
 * to memory for reading back.
 */
#include "tests/support/evaluation_rule.h"

#include "app/fp_environment.h"

namespace kalvoro::testing {

void set_evaluation_environment() noexcept { app::set_evaluation_environment(); }

unsigned short x87_control_word() noexcept {
  unsigned short cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

unsigned int sse_control_status() noexcept {
  unsigned int csr = 0;
  asm volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}

}  // namespace kalvoro::testing
