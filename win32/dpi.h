// The DPI of windows and of the system, asked of Windows. The per-DPI
// functions of user32 exist from Windows 10 (1607) on and are looked up at
// run time; on older systems everything follows the system DPI, which they
// give to a DPI-aware program through its screen device context.
#pragma once

#include <windows.h>

#include "model/scale.h"
#include "win32/handle.h"

namespace kalvoro::win32 {

namespace dpi_detail {

template <class Function>
Function user32_function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace dpi_detail

// The DPI that the system's metrics and stock objects (the default GUI
// font among them) are made for.
inline int system_dpi() {
  using Function = UINT(WINAPI*)();
  static const auto for_system = dpi_detail::user32_function<Function>("GetDpiForSystem");
  if (for_system != nullptr) return static_cast<int>(for_system());
  const WindowDc screen(nullptr, false);
  const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : model::kDefinitionDpi;
}

// The DPI of the monitor a window is on (the system DPI where the system
// has no per-monitor DPI).
inline int window_dpi(HWND window) {
  using Function = UINT(WINAPI*)(HWND);
  static const auto for_window = dpi_detail::user32_function<Function>("GetDpiForWindow");
  const int dpi = for_window != nullptr ? static_cast<int>(for_window(window)) : 0;
  return dpi > 0 ? dpi : system_dpi();
}

// How much wider and higher than its client area a window of these styles
// (without a menu) is at `dpi`: its frame and caption at that DPI.
inline SIZE frame_size(DWORD style, DWORD ex_style, int dpi) {
  using Function = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto for_dpi = dpi_detail::user32_function<Function>("AdjustWindowRectExForDpi");
  RECT r{0, 0, 0, 0};
  if (for_dpi != nullptr && for_dpi(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    return {r.right - r.left, r.bottom - r.top};
  }
  // The system's metrics, from the system DPI to the one asked for.
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  const int system = system_dpi();
  return {MulDiv(r.right - r.left, dpi, system), MulDiv(r.bottom - r.top, dpi, system)};
}

}  // namespace kalvoro::win32
