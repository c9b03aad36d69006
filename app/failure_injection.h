// Failures that a test build of the program can be told to cause, so that
// the fatal failure path, and what the window shows when the skin cannot be
// switched on, are exercised end to end. The shipped program links the
// version that causes none.
#pragma once

namespace kalvoro::app {

// heap_allocation: every allocation of the program's allocation functions
// (app/runtime.cpp) fails, from the first one on. font_creation: no font
// of the window can be made. skin_hook: the skinning service cannot set its
// window-creation hook.
enum class InjectedFailure {
  none,
  window_creation,
  text_allocation,
  heap_allocation,
  font_creation,
  skin_hook,
};

// The failure asked for. The test build reads it from the environment on
// every call; callers that need it often keep the answer.
InjectedFailure injected_failure();

}  // namespace kalvoro::app
