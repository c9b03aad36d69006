// Failures that a test build of the program can be told to cause, so that
// the fatal failure path, and what the window shows when the skin cannot be
// switched on, are exercised end to end, and conditions of other systems
// that Wine does not show by itself. The shipped program links the
// version that causes none.
#pragma once

#include <windows.h>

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

// Whether the program is to load system DLLs as where kernel32 has no
// AddDllDirectory (Vista, and 7 without its loader update), decided once at
// start-up.
bool loader_without_dll_directories();

// Loads the test component named by the environment, if any: a DLL that
// gets the main window once it exists, as foreign code on the program's
// thread would (an input method, a hook, an overlay).
void attach_test_component(HWND main_window);

}  // namespace kalvoro::app
