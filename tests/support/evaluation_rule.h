// The evaluation rule (calc/fp_environment.h) for the programs that run calc
// outside the shell: every test program's main, the benchmarks and the fuzz
// targets set it up as the program's start-up does, and the checks read the
// control words back.
#pragma once

namespace kalvoro::testing {

// The shell's own start-up set-up (app/fp_environment.h): x87 control word
// 0x037F and MXCSR 0x1F80, any pending x87 exception cleared.
void set_evaluation_environment() noexcept;

// The x87 control word and the MXCSR as they stand now.
unsigned short x87_control_word() noexcept;
unsigned int sse_control_status() noexcept;

}  // namespace kalvoro::testing
