#include "tests/support/evaluation_rule.h"

namespace kalvoro::testing {

void set_evaluation_environment() noexcept {
  unsigned short cw = 0x037F;
  unsigned int csr = 0x1F80;
  asm volatile("fclex\n\tfldcw %0" : : "m"(cw));
  asm volatile("ldmxcsr %0" : : "m"(csr));
}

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
