// Edit boxes: the sunken edge gives way to a flat frame drawn in the
// non-client area.
#include <windows.h>

#include <algorithm>

#include "skin/draw.h"
#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

LRESULT edit_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = record.window;
  switch (message) {
    // With the restyled frame, the non-client edge is the frame width on each side; a nonzero
    // wparam means lparam holds NCCALCSIZE_PARAMS, whose first rectangle is the proposal. The max
    // stops the client rectangle from inverting: a window no wider than twice the frame gets an
    // empty client area.
    case WM_NCCALCSIZE:
      if (record.restyled) {
        RECT* area = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                            : reinterpret_cast<RECT*>(lparam);
        const int frame = edit_frame_width(window);
        area->left += frame;
        area->top += frame;
        area->right = std::max(area->left, area->right - frame);
        area->bottom = std::max(area->top, area->bottom - frame);
        return 0;
      }
      break;
    case WM_NCPAINT:
      if (record.restyled) {
        // Returning 0 leaves the default sunken edge unpainted; the skin's frame takes its place.
        const win32::WindowDc dc(window, true);
        paint_edit_frame(record, dc.get());
        return 0;
      }
      break;
    case EM_SETREADONLY:
    case WM_ENABLE: {
      // The inner margin follows the read-only state.
      const LRESULT result = CallWindowProcW(record.original, window, message, wparam, lparam);
      // RDW_FRAME makes the non-client area repaint too, so paint_edit_frame runs again with the
      // new state.
      RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return result;
    }
    default:
      break;
  }
  return CallWindowProcW(record.original, window, message, wparam, lparam);
}

int edit_frame_line(HWND edit) { return Metrics(edit)(1); }

void paint_edit_frame(const Skinned& control, HDC window_dc) {
  RECT whole{};
  GetWindowRect(control.window, &whole);
  // Moved to start at (0, 0), the origin of a window DC.
  OffsetRect(&whole, -whole.left, -whole.top);
  const int line = edit_frame_line(control.window);
  frame(window_dc, whole, control.scheme->frame, line);
  InflateRect(&whole, -line, -line);
  const LONG_PTR style = GetWindowLongPtrW(control.window, GWL_STYLE);
  const bool input = (style & ES_READONLY) == 0 && IsWindowEnabled(control.window);
  frame(window_dc, whole, GetSysColor(input ? COLOR_WINDOW : COLOR_BTNFACE), line);
}

}  // namespace kalvoro::skin::detail
