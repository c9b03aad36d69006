/*
 * Shipped builds link these answers: no failure is caused, the loader keeps its usual path, no
 * test component attaches.
 */
#include "app/failure_injection.h"

namespace kalvoro::app {

InjectedFailure injected_failure() { return InjectedFailure::none; }

bool loader_without_dll_directories() { return false; }

void attach_test_component(HWND) {}

}  // namespace kalvoro::app
