#include "ui/box_characters.h"

#include <cstdint>

#include "model/keys.h"
#include "ui/subclass.h"

namespace kalvoro::ui {

namespace {

// The procedure the subclass passes the other messages on to.
constexpr const wchar_t* kNextProperty = L"Kalvoro.CharactersNext";

LRESULT CALLBACK characters_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const WNDPROC next = next_procedure(window, kNextProperty);
  if (next == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // WM_IME_CHAR too: the edit control takes it as a character of its own.
  if ((message == WM_CHAR || message == WM_SYSCHAR || message == WM_IME_CHAR) &&
      !model::reaches_box(static_cast<std::uint32_t>(wparam))) {
    return 0;  // as a window answers a character it has handled
  }
  if (message == WM_NCDESTROY) end_subclass(window, kNextProperty, &characters_procedure, next);
  return CallWindowProcW(next, window, message, wparam, lparam);
}

}  // namespace

bool keep_out_unheld_characters(HWND edit) {
  return subclass(edit, kNextProperty, &characters_procedure);
}

}  // namespace kalvoro::ui
