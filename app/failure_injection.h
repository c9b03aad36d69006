// Failures that a test build of the program can be told to cause, so that
// the fatal failure path is exercised end to end. The shipped program links
// the version that causes none.
#pragma once

namespace kalvoro::app {

// heap_allocation: every allocation of the program's allocation functions
// (app/runtime.cpp) fails, from the first one on.
enum class InjectedFailure { none, window_creation, text_allocation, heap_allocation };

// The failure asked for, decided once at start-up.
InjectedFailure injected_failure();

}  // namespace kalvoro::app
