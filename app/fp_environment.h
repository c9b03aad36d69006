// Start-up: the floating-point units under the evaluation rule of
// calc/fp_environment.h.
#pragma once

namespace kalvoro::app {

// Puts this thread's x87 unit into the rule's state (control word 0x037F: all
// exceptions masked, round to nearest, 64-bit precision) and the SSE unit
// likewise (MXCSR 0x1F80: all exceptions masked, round to nearest, no
// flush-to-zero). Called once at start-up, before any calculation.
void set_evaluation_environment() noexcept;

}  // namespace kalvoro::app
