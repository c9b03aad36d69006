// A window procedure put over a control's own, the procedure it replaces
// kept in a window property of its own: the boxes' names for screen readers
// and the characters the boxes keep out each subclass the edit boxes this
// way, and the skin may go on top of either and come off again.
#pragma once

#include <windows.h>

namespace kalvoro::ui {

// Puts `procedure` over `window`'s, keeping the one it replaces under
// `next_property`. The property goes in first: a message sent between the
// two steps already finds where to pass it on. False, with nothing left in
// place, when the window cannot be subclassed.
inline bool subclass(HWND window, const wchar_t* next_property, WNDPROC procedure) {
  const LONG_PTR replaced = GetWindowLongPtrW(window, GWLP_WNDPROC);
  if (replaced == 0 || !SetPropW(window, next_property, reinterpret_cast<HANDLE>(replaced)) ||
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)) == 0) {
    RemovePropW(window, next_property);
    return false;
  }
  return true;
}

// The procedure `procedure` passes a message on to, for `window`: nullptr
// once the subclass is off.
inline WNDPROC next_procedure(HWND window, const wchar_t* next_property) {
  return reinterpret_cast<WNDPROC>(GetPropW(window, next_property));
}

// At WM_NCDESTROY, the last message: the subclass comes off (when still on
// top; the chain above it is left as it stands) and its property goes.
inline void end_subclass(HWND window, const wchar_t* next_property, WNDPROC procedure,
                         WNDPROC next) {
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(procedure)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
  }
  RemovePropW(window, next_property);
}

}  // namespace kalvoro::ui
