// Finding a program's window among the desktop's top-level windows: the one
// search of the measuring drivers under tools/, the end-to-end tests'
// driver and the installer tests' shortcut starter.
#pragma once

#include <windows.h>

namespace kalvoro::tools {

// The first visible top-level window for which `accept(window, pid)`
// holds, `pid` being the id of the process that owns the window; nullptr
// when there is none.
template <class Accept>
HWND find_top_window(Accept accept) {
  struct Search {
    Accept* accept;
    HWND found;
  } search{&accept, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (!IsWindowVisible(window)) return TRUE;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (!(*s.accept)(window, pid)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What the searches ask of a window.
inline bool is_unowned(HWND window) { return GetWindow(window, GW_OWNER) == nullptr; }
inline bool has_children(HWND window) { return GetWindow(window, GW_CHILD) != nullptr; }
// Its class is `name` (letter case aside, as the system compares class names).
inline bool has_class(HWND window, const wchar_t* name) {
  wchar_t found[256];
  return GetClassNameW(window, found, 256) > 0 && lstrcmpiW(found, name) == 0;
}
// Its title is `title`. Another process's window answers with the title the
// system keeps for it.
inline bool has_title(HWND window, const wchar_t* title) {
  wchar_t found[256];
  return GetWindowTextW(window, found, 256) > 0 && lstrcmpW(found, title) == 0;
}

// The first visible, unowned top-level window of process `pid`; with
// `with_children`, only one that already has a child window (a main window
// whose controls exist). nullptr when there is none yet.
inline HWND visible_window_of(DWORD pid, bool with_children = false) {
  return find_top_window([&](HWND window, DWORD owner) {
    return owner == pid && is_unowned(window) && (!with_children || has_children(window));
  });
}

}  // namespace kalvoro::tools
