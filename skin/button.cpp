// Buttons: the standard Button class serves push buttons, check boxes,
// radio buttons and group boxes; the skin draws each over the standard
// procedure's state.
#include <windows.h>

#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

LRESULT button_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = record.window;
  switch (message) {
    case WM_PAINT: {
      const win32::PaintDc dc(window);
      paint_button_like(record, dc.get());
      return 0;
    }
    case WM_PRINTCLIENT:
      paint_button_like(record, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painter covers every pixel
    case WM_MOUSEMOVE:
      if (!record.hot) {
        record.hot = true;
        track_mouse(record);
        repaint_now(record);
      }
      break;
    case WM_MOUSELEAVE:
      record.hot = false;
      record.tracking = false;
      repaint_now(record);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case BM_CLICK: {
      // The standard procedure keeps the state and may draw; the skin
      // draws over it afterwards.
      const LRESULT result = CallWindowProcW(record.original, window, message, wparam, lparam);
      if (record_of(window) == &record && IsWindow(window)) repaint_now(record);
      return result;
    }
    default:
      break;
  }
  return CallWindowProcW(record.original, window, message, wparam, lparam);
}

void paint_button_like(const Skinned& control, HDC dc) {
  RECT client{};
  GetClientRect(control.window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  switch (control.kind) {
    case Kind::push_button:
      paint_push_button(control, dc, client);
      break;
    case Kind::check_box:
    case Kind::radio_button:
      paint_check_or_radio(control, dc, client);
      break;
    case Kind::group_box:
      paint_group_box(control, dc, client);
      break;
    default:
      break;
  }
}

}  // namespace kalvoro::skin::detail
