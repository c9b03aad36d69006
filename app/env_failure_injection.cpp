// Test builds only: KALVORO_INJECT_FAILURE=window makes the creation of the
// controls fail, =text makes every Text allocation fail, =heap every
// allocation through operator new, =font the creation of every font of the
// window, =skin the skinning service's window-creation hook.
// KALVORO_TEST_LOADER=no-dll-directories loads system DLLs as where kernel32
// has no AddDllDirectory. KALVORO_TEST_COMPONENT names a DLL whose export
// kalvoro_test_attach(HWND) gets the main window.
#include <windows.h>

#include <cwchar>

#include "app/failure_injection.h"

namespace kalvoro::app {

InjectedFailure injected_failure() {
  wchar_t value[16] = {};
  const DWORD n = GetEnvironmentVariableW(L"KALVORO_INJECT_FAILURE", value, 16);
  if (n == 0 || n >= 16) return InjectedFailure::none;
  if (std::wcscmp(value, L"window") == 0) return InjectedFailure::window_creation;
  if (std::wcscmp(value, L"text") == 0) return InjectedFailure::text_allocation;
  if (std::wcscmp(value, L"heap") == 0) return InjectedFailure::heap_allocation;
  if (std::wcscmp(value, L"font") == 0) return InjectedFailure::font_creation;
  if (std::wcscmp(value, L"skin") == 0) return InjectedFailure::skin_hook;
  return InjectedFailure::none;
}

bool loader_without_dll_directories() {
  wchar_t value[32] = {};
  const DWORD n = GetEnvironmentVariableW(L"KALVORO_TEST_LOADER", value, 32);
  return n > 0 && n < 32 && std::wcscmp(value, L"no-dll-directories") == 0;
}

void attach_test_component(HWND main_window) {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"KALVORO_TEST_COMPONENT", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  // A component that does not load or attach leaves the program as it is;
  // the test that asked for it finds no answer from it and fails.
  const HMODULE component = LoadLibraryW(path);
  if (component == nullptr) return;
  using Attach = BOOL(WINAPI*)(HWND);
  const auto attach = reinterpret_cast<Attach>(
      reinterpret_cast<void (*)()>(GetProcAddress(component, "kalvoro_test_attach")));
  if (attach != nullptr) attach(main_window);
}

}  // namespace kalvoro::app
