// Group boxes.
#include <windows.h>

#include <algorithm>

#include "skin/draw.h"
#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin::detail {

// Group boxes stay transparent inside: only the frame and the caption
// with its background are drawn.
void paint_group_box(const Skinned& control, HDC dc, const RECT& client) {
  const HWND window = control.window;
  const win32::SelectedObject font(dc, font_of(window));
  const HBRUSH brush = static_brush(window, dc);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const Metrics px(window);
  // The frame's top line runs level with the middle of the caption: with a 16-pixel-high font it
  // starts 8 pixels down.
  const RECT outline{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
  frame(dc, outline, control.scheme->frame, px(1));

  const win32::WideText text = win32::window_text(window);
  if (text.empty()) return;
  // DT_CALCRECT narrows the caption to the text. It is then widened 2 pixels left and 4 right,
  // kept 4 inside the client, and filled with the parent's brush to cut a gap in the frame. At 96
  // DPI, text 40 wide spans 8 to 48 and the gap 6 to 52.
  RECT caption{px(8), 0, client.right - px(8), metrics.tmHeight};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE | DT_CALCRECT);
  caption.right = std::min(caption.right + px(4), client.right - px(4));
  caption.left -= px(2);
  FillRect(dc, &caption, brush);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, control.scheme->text_disabled);
  caption.left += px(2);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE);
}

}  // namespace kalvoro::skin::detail
