// For the measuring drivers under tools/: the visible top-level window of a
// process, found among the desktop's windows.
#pragma once

#include <windows.h>

namespace kalvoro::tools {

// The first visible, unowned top-level window of process `pid`; with
// `with_children`, only one that already has a child window (a main window
// whose controls exist). nullptr when there is none yet.
inline HWND visible_window_of(DWORD pid, bool with_children = false) {
  struct Search {
    DWORD pid;
    bool with_children;
    HWND found;
  } search{pid, with_children, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s.pid || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) {
          return TRUE;
        }
        if (s.with_children && GetWindow(window, GW_CHILD) == nullptr) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace kalvoro::tools
