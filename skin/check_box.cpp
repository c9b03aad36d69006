// Check boxes and radio buttons: one painter for both.
#include <windows.h>

#include <algorithm>

#include "skin/canvas.h"
#include "skin/draw.h"
#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

namespace {

// Side of the square of check boxes and of the circle of radio buttons, in
// pixels at 96 DPI.
constexpr int kMarkBox = 13;

}  // namespace

// Check boxes and radio buttons: a flat mark in the scheme's tones, then
// the caption in the colours the parent gives (WM_CTLCOLORSTATIC, as for
// the standard control).
void paint_check_or_radio(const Skinned& control, HDC target, const RECT& client) {
  // Everything is composed on this client-sized canvas and reaches the screen only at the final
  // copy, so the fill, mark and caption appear together.
  const Canvas canvas(target, client.right, client.bottom);
  const HDC dc = canvas.get();
  const Scheme& scheme = *control.scheme;
  const HWND window = control.window;
  const win32::SelectedObject font(dc, font_of(window));
  // The parent's WM_CTLCOLORSTATIC handler may also set colours in this DC; enabled captions keep
  // them.
  FillRect(dc, &client, static_brush(window, dc));

  const auto button_state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
  const bool enabled = IsWindowEnabled(window) != FALSE;
  // Disabled outranks pressed, and pressed outranks hot: a disabled box that still reports
  // BST_PUSHED draws as disabled.
  const ButtonState state = !enabled                           ? ButtonState::disabled
                            : (button_state & BST_PUSHED) != 0 ? ButtonState::pressed
                            : control.hot                      ? ButtonState::hot
                                                               : ButtonState::normal;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const bool mark_right = (style & BS_LEFTTEXT) != 0;
  const Metrics px(window);
  const int mark_box = px(kMarkBox);

  // Centred vertically: at 96 DPI in a 20-pixel-high client the top is (20 - 13) / 2 = 3, so the
  // mark spans rows 3 to 16.
  const int top = (client.bottom - mark_box) / 2;
  const int left = mark_right ? client.right - mark_box : 0;
  const RECT box{left, top, left + mark_box, top + mark_box};
  const win32::GdiObject<HRGN> shape(
      control.kind == Kind::radio_button
          ? CreateEllipticRgn(box.left, box.top, box.right + 1, box.bottom + 1)
          : CreateRectRgn(box.left, box.top, box.right, box.bottom));
  // The clip keeps the gradient inside a radio button's circle. It is cleared before the border
  // and caption so they are not cut.
  SelectClipRgn(dc, shape.get());
  // Unpressed marks fade down from white; only the pressed one uses the scheme's top tone.
  vertical_gradient(dc, box,
                    state == ButtonState::pressed ? scheme.face_top[state] : RGB(255, 255, 255),
                    scheme.face_bottom[state]);
  SelectClipRgn(dc, nullptr);
  const win32::GdiObject<HBRUSH> border(CreateSolidBrush(scheme.border[state]));
  FrameRgn(dc, shape.get(), border.get(), 1, 1);

  const COLORREF mark = enabled ? scheme.mark : scheme.text_disabled;
  const UINT check = button_state & (BST_CHECKED | BST_INDETERMINATE);
  // A radio button shows the dot for either check bit. For a check box the indeterminate bit is
  // tested first, so it wins over checked.
  if (control.kind == Kind::radio_button && check != 0) {
    const win32::GdiObject<HRGN> dot(CreateEllipticRgn(box.left + px(4), box.top + px(4),
                                                       box.right - px(3), box.bottom - px(3)));
    const win32::GdiObject<HBRUSH> dot_brush(CreateSolidBrush(mark));
    FillRgn(dc, dot.get(), dot_brush.get());
  } else if ((check & BST_INDETERMINATE) != 0) {
    fill(dc, RECT{box.left + px(3), box.top + px(3), box.right - px(3), box.bottom - px(3)}, mark);
  } else if ((check & BST_CHECKED) != 0) {
    const win32::GdiObject<HPEN> pen(CreatePen(PS_SOLID, px(2), mark));
    const win32::SelectedObject selected_pen(dc, pen.get());
    // At 96 DPI the tick runs from (3, 6) down to (5, 9) and up to (10, 3) inside the box.
    const POINT tick[3]{{box.left + px(3), box.top + px(6)},
                        {box.left + px(5), box.top + px(9)},
                        {box.left + px(10), box.top + px(3)}};
    Polyline(dc, tick, 3);
  }

  RECT text_area = client;
  if (mark_right) {
    text_area.right -= mark_box + px(4);
  } else {
    text_area.left += mark_box + px(4);
  }
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) SetTextColor(dc, scheme.text_disabled);
  const win32::WideText text = win32::window_text(window);
  draw_caption(dc, text, text_area, mark_right ? DT_RIGHT : DT_LEFT, (style & BS_MULTILINE) != 0);
  if (!text.empty() && shows_focus(window)) {
    RECT measured = text_area;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    // One pixel outside the measured text, centred on the client height: a 20-pixel client and
    // 13-pixel text give rows 2 to 17.
    RECT ring{text_area.left - 1, (client.bottom - height) / 2 - 1,
              text_area.left + (measured.right - measured.left) + 1,
              (client.bottom + height) / 2 + 1};
    DrawFocusRect(dc, &ring);
  }
  canvas.copy_to_target();
}

}  // namespace kalvoro::skin::detail
