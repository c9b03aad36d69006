// Combo boxes: the standard control, then a flat frame over its edge.
#include <windows.h>

#include "skin/draw.h"
#include "skin/skin_internal.h"

namespace kalvoro::skin::detail {

// The standard procedure handles and paints first. After messages that may redraw its edge, the
// skin's frame goes over it, but only while this record still belongs to the window.
LRESULT combo_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = CallWindowProcW(record.original, record.window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case CB_SETCURSEL:
      if (record_of(record.window) == &record) repaint_now(record);
      break;
    default:
      break;
  }
  return result;
}

// Draws two rings, each one scaled pixel wide: the scheme's frame outside, then the window colour,
// or the button face when disabled, to cover the standard edge.
void paint_combo_frame(const Skinned& control, HDC dc) {
  RECT client{};
  GetClientRect(control.window, &client);
  const int line = Metrics(control.window)(1);
  frame(dc, client, control.scheme->frame, line);
  InflateRect(&client, -line, -line);
  frame(dc, client, GetSysColor(IsWindowEnabled(control.window) ? COLOR_WINDOW : COLOR_BTNFACE),
        line);
}

}  // namespace kalvoro::skin::detail
