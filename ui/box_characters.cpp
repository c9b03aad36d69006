#include "ui/box_characters.h"

#include <cstdint>

#include "model/keys.h"

namespace kalvoro::ui {

namespace {

// The procedure the subclass passes the other messages on to.
constexpr const wchar_t* kNextProperty = L"Kalvoro.CharactersNext";

LRESULT CALLBACK characters_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto next = reinterpret_cast<WNDPROC>(GetPropW(window, kNextProperty));
  if (next == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // WM_IME_CHAR too: the edit control takes it as a character of its own.
  if ((message == WM_CHAR || message == WM_SYSCHAR || message == WM_IME_CHAR) &&
      !model::reaches_box(static_cast<std::uint32_t>(wparam))) {
    return 0;  // as a window answers a character it has handled
  }
  if (message == WM_NCDESTROY) {
    // The last message: the subclass comes off (when still on top), the
    // chain above it is left as it stands.
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) ==
        reinterpret_cast<LONG_PTR>(&characters_procedure)) {
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    }
    RemovePropW(window, kNextProperty);
  }
  return CallWindowProcW(next, window, message, wparam, lparam);
}

}  // namespace

bool keep_out_unheld_characters(HWND edit) {
  // The procedure goes in first: a message sent between the two calls
  // below already finds where to pass it on.
  const LONG_PTR procedure = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  if (procedure == 0 || !SetPropW(edit, kNextProperty, reinterpret_cast<HANDLE>(procedure)) ||
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&characters_procedure)) ==
          0) {
    RemovePropW(edit, kNextProperty);
    return false;
  }
  return true;
}

}  // namespace kalvoro::ui
