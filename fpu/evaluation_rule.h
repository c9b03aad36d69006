// The floating-point units' set-up for the evaluation rule that calc relies
// on (calc/fp_environment.h): the program's start-up, and every program that
// runs calc without it (test programs, benchmarks, fuzz targets), call
// set_evaluation_environment first; the checks read the control words back.
// Plain C++ and three instructions, no platform header.
#pragma once

namespace kalvoro::fpu {

// Puts this thread's x87 unit into the rule's state (control word 0x037F: all
// exceptions masked, round to nearest, 64-bit precision; any pending
// exception cleared) and the SSE unit likewise (MXCSR 0x1F80: all exceptions
// masked, round to nearest, no flush-to-zero). Called once at start-up,
// before any calculation.
void set_evaluation_environment() noexcept;

// The x87 control word and the MXCSR as they stand now.
unsigned short x87_control_word() noexcept;
unsigned int sse_control_status() noexcept;

}  // namespace kalvoro::fpu
