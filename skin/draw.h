// The drawing steps the painters of every control kind share. Plain GDI;
// gradients are drawn one scan line at a time.
#pragma once

#include <windows.h>

#include "win32/dpi.h"
#include "win32/wide_text.h"

namespace kalvoro::skin::detail {

// Converts pixels at 96 DPI to a control's DPI.
class Metrics {
 public:
  explicit Metrics(HWND window) : dpi_(win32::window_dpi(window)) {}
  int operator()(int pixels) const { return model::scaled(pixels, dpi_); }

 private:
  int dpi_;
};

void fill(HDC dc, const RECT& area, COLORREF colour);

// A frame `thickness` pixels wide just inside `area`.
void frame(HDC dc, RECT area, COLORREF colour, int thickness = 1);

// A vertical gradient over `area`, first line `top`, last line `bottom`.
void vertical_gradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom);

// The parent's background behind the control, as themed controls get it:
// the parent erases into `dc` shifted to the control's place. Parents that
// do not erase leave the button-face colour.
void parent_background(HWND window, HDC dc, const RECT& area);

// The parent's WM_CTLCOLORSTATIC brush for the control, colours set in
// `dc`, or the button-face brush where the parent gives none.
HBRUSH static_brush(HWND window, HDC dc);

// The control's font, or the default GUI font.
HFONT font_of(HWND window);

// Whether the control has the focus and shows it (no UISF_HIDEFOCUS).
bool shows_focus(HWND window);

// Caption text in `area`: centred vertically, and wrapped onto more lines
// only where the button asks for it (BS_MULTILINE).
void draw_caption(HDC dc, const win32::WideText& text, RECT area, UINT horizontal, bool multiline);

}  // namespace kalvoro::skin::detail
