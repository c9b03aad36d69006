/*
 * Drawing helpers that the control painters share: solid fills and frames through the DC brush,
 * scan-line gradients, the parent's background and static-control brush, the control's font, the
 * focus test and caption layout. fill and frame leave the DC brush colour changed afterwards.
 * parent_background moves the viewport origin only for the parent's erase and then restores it.
 */
#include "skin/draw.h"

#include <algorithm>

namespace kalvoro::skin::detail {

namespace {

// Interpolates one channel in integers, truncating toward zero. std::max keeps a one-line
// gradient, whose steps is 0, from dividing by zero. Example: 240 to 176 at step 3 of 9 gives 240
// + (-192 / 9) = 219.
int channel_between(int from, int to, int step, int steps) {
  return from + (to - from) * step / std::max(steps, 1);
}

COLORREF colour_between(COLORREF from, COLORREF to, int step, int steps) {
  return RGB(channel_between(GetRValue(from), GetRValue(to), step, steps),
             channel_between(GetGValue(from), GetGValue(to), step, steps),
             channel_between(GetBValue(from), GetBValue(to), step, steps));
}

}  // namespace

void fill(HDC dc, const RECT& area, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void frame(HDC dc, RECT area, COLORREF colour, int thickness) {
  SetDCBrushColor(dc, colour);
  for (int i = 0; i < thickness; ++i) {
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    InflateRect(&area, -1, -1);
  }
}

void vertical_gradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  const int lines = area.bottom - area.top;
  for (int i = 0; i < lines; ++i) {
    const RECT line{area.left, area.top + i, area.right, area.top + i + 1};
    fill(dc, line, colour_between(top, bottom, i, lines - 1));
  }
}

void parent_background(HWND window, HDC dc, const RECT& area) {
  const HWND parent = GetParent(window);
  bool erased = false;
  if (parent != nullptr) {
    POINT origin{0, 0};
    MapWindowPoints(window, parent, &origin, 1);
    POINT previous{};
    // Shifting the viewport back by the control's place in the parent makes the parent's own
    // coordinates land in this DC. For a control at (100, 40), the parent's point (100, 40) is
    // drawn at (0, 0).
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    erased = SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
  }
  if (!erased) FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

HBRUSH static_brush(HWND window, HDC dc) {
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(window)));
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

HFONT font_of(HWND window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool shows_focus(HWND window) {
  if (GetFocus() != window) return false;
  const auto ui_state = SendMessageW(window, WM_QUERYUISTATE, 0, 0);
  return (ui_state & UISF_HIDEFOCUS) == 0;
}

// DT_VCENTER works only with single lines, so wrapped text is measured first and moved down by
// half the spare height. The max keeps text taller than the area at its top.
void draw_caption(HDC dc, const win32::WideText& text, RECT area, UINT horizontal, bool multiline) {
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  if (!multiline) {
    DrawTextW(dc, text.c_str(), length, &area, horizontal | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  RECT measured = area;
  DrawTextW(dc, text.c_str(), length, &measured, horizontal | DT_WORDBREAK | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  area.top += std::max(0L, (area.bottom - area.top - height) / 2);
  DrawTextW(dc, text.c_str(), length, &area, horizontal | DT_WORDBREAK);
}

}  // namespace kalvoro::skin::detail
