#include "ui/window_look.h"

#include <cstddef>
#include <utility>

#include "ui/win_boxes.h"
#include "win32/dpi.h"

namespace kalvoro::ui {

namespace {

using model::Align;
using model::ControlKind;
using model::controls;
using model::FontDef;
using model::kBlack;
using model::Rgb;
using model::TextLook;

COLORREF colour_ref(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// Every named font of the window is asked for with the same fields: bold,
// upright, the face's own width, the default character set and precisions,
// proof quality; only the face and the character height (negative: em
// height in pixels), both from the table, differ.
HFONT request_font(const FontDef& font, int dpi) {
  LOGFONTW logical{};
  logical.lfHeight = model::scaled_font_height(font.height, dpi);
  logical.lfWeight = FW_BOLD;
  logical.lfCharSet = DEFAULT_CHARSET;
  logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logical.lfQuality = PROOF_QUALITY;
  logical.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  if (MultiByteToWideChar(kGbkCodePage, 0, font.face, -1, logical.lfFaceName, LF_FACESIZE) == 0) {
    return nullptr;
  }
  return CreateFontIndirectW(&logical);
}

// The system's default GUI font for a window at `dpi`: the stock object
// where the window has the system DPI, it is made for that; else a copy
// scaled from the system DPI.
HFONT default_gui_font(int dpi) {
  const int system = win32::system_dpi();
  if (dpi == system) return nullptr;
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) != sizeof font) {
    return nullptr;
  }
  font.lfHeight = MulDiv(font.lfHeight, dpi, system);
  font.lfWidth = MulDiv(font.lfWidth, dpi, system);
  return CreateFontIndirectW(&font);
}

// The look of a label's or an edit box's text.
const TextLook& text_look(const ControlDef& control) { return *control.look.text; }

}  // namespace

WindowLook::WindowLook(int dpi) {
  [[maybe_unused]] const Fonts none = set_dpi(dpi);
  const auto all = controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].kind == ControlKind::edit_box) {
      brushes_[i].reset(CreateSolidBrush(colour_ref(text_look(all[i]).background)));
    }
  }
}

WindowLook::~WindowLook() = default;

WindowLook::Fonts WindowLook::set_dpi(int dpi) {
  Fonts fonts;
  if (dpi == dpi_) return fonts;
  dpi_ = dpi;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const FontDef& font = model::kFonts[i];
    fonts[i].reset(font.face == nullptr ? default_gui_font(dpi) : request_font(font, dpi));
  }
  std::swap(fonts, fonts_);
  return fonts;
}

HFONT WindowLook::font_for(const ControlDef& control) const {
  const HFONT own = fonts_[static_cast<std::size_t>(control.look.font)].get();
  return own != nullptr ? own : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void WindowLook::paint_background(HWND window, HDC dc) const {
  RECT client{};
  GetClientRect(window, &client);
  SetDCBrushColor(dc, colour_ref(kBlack));
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void WindowLook::draw_label(const DRAWITEMSTRUCT& item, const ControlDef& control) const {
  const HDC dc = item.hDC;
  RECT area = item.rcItem;

  // Step 1: the whole rectangle in the label's background colour.
  const TextLook& look = text_look(control);
  SetDCBrushColor(dc, colour_ref(look.background));
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  // Step 2: nothing more for an empty caption.
  const WideText caption = utf16_from_gbk(control.text);
  if (caption.empty()) return;

  // Step 3: font, transparent text background, text colour; all restored
  // before the DC goes back to the system.
  const win32::SelectedObject font(dc, font_for(control));
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = SetTextColor(dc, colour_ref(look.colour));

  // Step 4: one line, vertically centred, cut off at the label's edges
  // (DrawText clips to the rectangle, DT_NOCLIP not being given).
  const UINT horizontal = look.align == Align::centre ? DT_CENTER : DT_LEFT;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | horizontal);

  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
}

HBRUSH WindowLook::colour_edit(HDC dc, int index) const {
  const auto at = static_cast<std::size_t>(index);
  const TextLook& look = text_look(controls()[at]);
  SetTextColor(dc, colour_ref(look.colour));
  SetBkColor(dc, colour_ref(look.background));
  return brushes_[at].get();
}

}  // namespace kalvoro::ui
