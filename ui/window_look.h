// The look of MainWindow on Windows: fonts, the black panel, self-painted
// labels and the colours of the edit boxes, all taken from the window
// definition. The window procedure forwards the matching messages here.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "model/scale.h"
#include "model/window_definition.h"
#include "win32/handle.h"

namespace kalvoro::ui {

using model::ControlDef;
using model::kControlCount;
using win32::GdiObject;

// What the look makes its fonts with: CreateFontIndirectW, unless a test
// build has put a failing stand-in in its place. Returns the function it
// replaces (nullptr puts CreateFontIndirectW back).
using FontMaker = decltype(&CreateFontIndirectW);
FontMaker replace_font_maker(FontMaker make_font) noexcept;

class WindowLook {
 public:
  // By FontId; default_gui stays empty while the stock font serves (it is
  // never deleted).
  using Fonts = std::array<GdiObject<HFONT>, model::kFontCount>;

  // Requests the fonts of the definition for a window at `dpi` (face and
  // height from model::kFonts, weight 700, proof quality; see set_dpi) and
  // one solid background brush per edit box.
  explicit WindowLook(int dpi = model::kDefinitionDpi);
  ~WindowLook();
  WindowLook(const WindowLook&) = delete;
  WindowLook& operator=(const WindowLook&) = delete;

  // True when every font and brush the constructor asked for was made. A
  // window whose look is not complete cannot be built: no control is given
  // another font or colour in place of its own.
  bool complete() const noexcept { return complete_; }

  // The fonts for a window at `dpi`: each height scaled from its 96-DPI
  // value, and a copy of the default GUI font scaled from the system DPI
  // where the window's differs. Gives back the fonts it replaces, for the
  // caller to release once no control uses them; at the DPI the look
  // already has, nothing is requested and nothing given back. When any
  // font for `dpi` cannot be made, gives back nothing and keeps the fonts
  // and the DPI it has.
  std::optional<Fonts> set_dpi(int dpi);
  // The DPI the look's fonts are for: the window's.
  int dpi() const noexcept { return dpi_; }

  // The font a control is given (WM_SETFONT).
  HFONT font_for(const ControlDef& control) const;

  // WM_ERASEBKGND of MainWindow: fills the whole client area black.
  void paint_background(HWND window, HDC dc) const;

  // WM_DRAWITEM of a label (created as an owner-drawn static): fill, then the
  // caption on one line, vertically centred, transparent background. A
  // caption wider than its label in the font the system gives is drawn
  // whole, its glyphs closer together, never cut off at the label's edge.
  // Draws nothing for a control without a text look (a button).
  void draw_label(const DRAWITEMSTRUCT& item, const ControlDef& control) const;

  // WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC of the edit box at `index` in
  // controls() (read-only boxes send the latter): sets text and background
  // colours on `dc` and gives the box's own brush. For an index that is no
  // edit box, `dc` is left alone and the brush is nullptr.
  HBRUSH colour_edit(HDC dc, int index) const;

 private:
  bool complete_ = false;
  int dpi_ = 0;  // the DPI of fonts_; 0 before the first set_dpi
  Fonts fonts_{};
  std::array<GdiObject<HBRUSH>, kControlCount> brushes_{};  // edit boxes only
};

}  // namespace kalvoro::ui
