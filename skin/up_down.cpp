// Up-down controls: two small gradient faces with a triangle each.
#include <windows.h>
// After windows.h: for the up-down style bits only (no import).
#include <commctrl.h>

#include <cstdint>

#include "skin/canvas.h"
#include "skin/draw.h"
#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

// Every message still reaches the original procedure, so the control keeps its own spinning,
// capture and timer behaviour. The skin only paints, tracks the hot flag, and repaints after
// messages that can change a face's state.
LRESULT up_down_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = record.window;
  switch (message) {
    case WM_PAINT: {
      const win32::PaintDc dc(window);
      paint_up_down(record, dc.get());
      return 0;
    }
    case WM_PRINTCLIENT:
      paint_up_down(record, reinterpret_cast<HDC>(wparam));
      return 0;
    // Returning 1 reports the background as erased. paint_up_down fills the whole client area
    // itself, starting with the parent's background.
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      record.hot = true;
      track_mouse(record);
      break;
    case WM_MOUSELEAVE:
      record.hot = false;
      record.tracking = false;
      break;
    default:
      break;
  }
  const LRESULT result = CallWindowProcW(record.original, window, message, wparam, lparam);
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_TIMER:
    case WM_ENABLE:
    case WM_CAPTURECHANGED:
      // The original procedure may have ended the skin for this window, so the record is checked
      // first. The repaint comes after that call so the capture and enabled state it changed are
      // drawn.
      if (record_of(window) == &record) repaint_now(record);
      break;
    default:
      break;
  }
  return result;
}

namespace {

enum class Arrow : std::uint8_t { up, down, left, right };

// One half of an up-down control: a small gradient face with a triangle
// pointing `direction`.
void paint_arrow_face(HDC dc, const Scheme& scheme, const RECT& face, ButtonState state,
                      Arrow direction, const Metrics& px) {
  vertical_gradient(dc, face, scheme.face_top[state], scheme.face_bottom[state]);
  frame(dc, face, scheme.border[state], px(1));
  // The triangle is 7 wide and 4 high at 96 DPI (or the transposes),
  // centred in the face.
  const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
  POINT points[3]{};
  switch (direction) {
    case Arrow::up:
      points[0] = {cx - px(3), cy + px(2)};
      points[1] = {cx + px(3), cy + px(2)};
      points[2] = {cx, cy - px(1)};
      break;
    case Arrow::down:
      points[0] = {cx - px(3), cy - px(1)};
      points[1] = {cx + px(3), cy - px(1)};
      points[2] = {cx, cy + px(2)};
      break;
    case Arrow::left:
      points[0] = {cx + px(2), cy - px(3)};
      points[1] = {cx + px(2), cy + px(3)};
      points[2] = {cx - px(1), cy};
      break;
    case Arrow::right:
      points[0] = {cx - px(1), cy - px(3)};
      points[1] = {cx - px(1), cy + px(3)};
      points[2] = {cx + px(2), cy};
      break;
  }
  // A disabled face draws its triangle in the disabled text colour instead of the mark colour.
  const COLORREF mark = state == ButtonState::disabled ? scheme.text_disabled : scheme.mark;
  const win32::GdiObject<HBRUSH> brush(CreateSolidBrush(mark));
  const win32::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, mark));
  // The selections are declared after the brush and pen, so they are undone first. This way
  // neither object is destroyed while still selected into the DC.
  const win32::SelectedObject selected_brush(dc, brush.get());
  const win32::SelectedObject selected_pen(dc, pen.get());
  Polygon(dc, points, 3);
}

}  // namespace

void paint_up_down(const Skinned& control, HDC target) {
  RECT client{};
  GetClientRect(control.window, &client);
  // A zero-width or zero-height client area draws nothing.
  if (client.right <= 0 || client.bottom <= 0) return;
  // All drawing goes to the canvas's DC and reaches `target` only through copy_to_target at the
  // end.
  const Canvas canvas(target, client.right, client.bottom);
  const HDC dc = canvas.get();
  parent_background(control.window, dc, client);

  const bool horizontal = (GetWindowLongPtrW(control.window, GWL_STYLE) & UDS_HORZ) != 0;
  RECT first = client, second = client;
  if (horizontal) {
    // An odd size gives the extra pixel to the second half: with a width of 17, the first face
    // spans 0..8 and the second spans 8..17.
    first.right = second.left = client.right / 2;
  } else {
    first.bottom = second.top = client.bottom / 2;
  }
  // The half under the mouse is hot, or pressed while the control holds
  // the mouse with the left button down.
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(control.window, &cursor);
  const bool enabled = IsWindowEnabled(control.window) != FALSE;
  // Pressing needs both the mouse capture and the physical left button state; the high bit of
  // GetKeyState means the button is down.
  const bool pressing = GetCapture() == control.window && (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  const auto state_of = [&](const RECT& face) {
    if (!enabled) return ButtonState::disabled;
    // Only the half under the cursor changes state. The hot flag still gates the hot look, so
    // after WM_MOUSELEAVE neither half is drawn hot.
    if (!PtInRect(&face, cursor)) return ButtonState::normal;
    if (pressing) return ButtonState::pressed;
    return control.hot ? ButtonState::hot : ButtonState::normal;
  };
  const Metrics px(control.window);
  paint_arrow_face(dc, *control.scheme, first, state_of(first),
                   horizontal ? Arrow::left : Arrow::up, px);
  paint_arrow_face(dc, *control.scheme, second, state_of(second),
                   horizontal ? Arrow::right : Arrow::down, px);
  canvas.copy_to_target();
}

}  // namespace kalvoro::skin::detail
