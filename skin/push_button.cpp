// Push buttons: a rounded gradient face with its border, focus ring and
// caption.
#include <windows.h>

#include "skin/canvas.h"
#include "skin/draw.h"
#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

namespace {

// Corner ellipse of the rounded face, in pixels at 96 DPI.
constexpr int kCorner = 6;

}  // namespace

ButtonState push_button_state(const Skinned& control) {
  if (!IsWindowEnabled(control.window)) return ButtonState::disabled;
  const auto state = static_cast<UINT>(SendMessageW(control.window, BM_GETSTATE, 0, 0));
  if ((state & BST_PUSHED) != 0) return ButtonState::pressed;
  return control.hot ? ButtonState::hot : ButtonState::normal;
}

void paint_push_button(const Skinned& control, HDC target, const RECT& client) {
  const int width = client.right, height = client.bottom;
  const Canvas canvas(target, width, height);
  const HDC dc = canvas.get();
  const Scheme& scheme = *control.scheme;
  const ButtonState state = push_button_state(control);
  const Metrics px(control.window);
  const int corner = px(kCorner), line = px(1);

  // Step 1: the parent shows in the rounded-off corners.
  parent_background(control.window, dc, client);

  // Step 2: the face, a gradient clipped to the rounded outline.
  const win32::GdiObject<HRGN> outline(
      CreateRoundRectRgn(0, 0, width + 1, height + 1, corner, corner));
  SelectClipRgn(dc, outline.get());
  vertical_gradient(dc, client, scheme.face_top[state], scheme.face_bottom[state]);
  SelectClipRgn(dc, nullptr);

  // Step 3: the border, one line; a default button has it two lines wide.
  const win32::GdiObject<HBRUSH> border(CreateSolidBrush(scheme.border[state]));
  FrameRgn(dc, outline.get(), border.get(), line, line);
  const LONG_PTR style = GetWindowLongPtrW(control.window, GWL_STYLE);
  int inset = line;
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && state != ButtonState::disabled) {
    const win32::GdiObject<HRGN> inner(
        CreateRoundRectRgn(line, line, width - line + 1, height - line + 1, corner, corner));
    FrameRgn(dc, inner.get(), border.get(), line, line);
    inset = 2 * line;
  }

  // Step 4: the focus ring just inside the border.
  if (state != ButtonState::disabled && shows_focus(control.window)) {
    const win32::GdiObject<HRGN> ring(CreateRoundRectRgn(
        inset, inset, width - inset + 1, height - inset + 1, corner - 2 * line, corner - 2 * line));
    const win32::GdiObject<HBRUSH> focus(CreateSolidBrush(scheme.focus));
    FrameRgn(dc, ring.get(), focus.get(), line, line);
  }

  // Step 5: the caption in the button's font, nudged down-right while
  // pressed.
  const win32::SelectedObject font(dc, font_of(control.window));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, state == ButtonState::disabled ? scheme.text_disabled : scheme.text);
  RECT text_area{px(3), px(2), width - px(3), height - px(2)};
  if (state == ButtonState::pressed) OffsetRect(&text_area, line, line);
  draw_caption(dc, win32::window_text(control.window), text_area, DT_CENTER,
               (style & BS_MULTILINE) != 0);

  canvas.copy_to_target();
}

}  // namespace kalvoro::skin::detail
