#include "ui/window_look.h"

#include <array>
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

FontMaker g_make_font = &CreateFontIndirectW;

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
  if (MultiByteToWideChar(kTextCodePage, 0, font.face, -1, logical.lfFaceName, LF_FACESIZE) == 0) {
    return nullptr;
  }
  return g_make_font(&logical);
}

// A copy of the system's default GUI font for a window at `dpi`, scaled
// from the system DPI (at the system DPI the stock object itself serves).
HFONT scaled_default_gui_font(int dpi) {
  const int system = win32::system_dpi();
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) != sizeof font) {
    return nullptr;
  }
  font.lfHeight = MulDiv(font.lfHeight, dpi, system);
  font.lfWidth = MulDiv(font.lfWidth, dpi, system);
  return g_make_font(&font);
}

// The look of a label's or an edit box's text; nullptr for a button, whose
// text the skin draws.
const TextLook* text_look(const ControlDef& control) {
  return control.look.text ? &*control.look.text : nullptr;
}

// The longest caption drawn glyph by glyph below; the window's have at most
// 13 characters.
constexpr int kMaxFittedLength = 64;

// Draws `caption` on one line, vertically centred in `area`, when it is
// wider than `area` in the DC's font: its glyphs move closer together until
// the caption fills the area exactly, and none is cut off. A font can be
// wider than the one the window was laid out with: 宋体 bold has no bold
// face of its own, and Windows emboldens it by about a pixel per glyph, so
// "=====>" needs 54 pixels in a label of 53 and would lose its ">". The
// last glyph keeps its own advance; the gaps before it shrink in proportion
// to their widths. False when the caption fits as it is, or has too few
// characters to move (one glyph wider than the area is cut off at its edge).
bool draw_fitted(HDC dc, const WideText& caption, const RECT& area) {
  const int count = static_cast<int>(caption.size());
  const int width = area.right - area.left;
  if (count < 2 || count > kMaxFittedLength) return false;
  std::array<int, kMaxFittedLength> ends{};  // the advance up to the end of each character
  SIZE extent{};
  if (!GetTextExtentExPointW(dc, caption.c_str(), count, 0, nullptr, ends.data(), &extent) ||
      extent.cx <= width) {
    return false;
  }
  const int before_last = ends[static_cast<std::size_t>(count - 2)];
  const int last = extent.cx - before_last;
  if (before_last <= 0 || last >= width) return false;
  // Each glyph's start, scaled; its advance is the distance to the next.
  std::array<int, kMaxFittedLength> advances{};
  int start = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const int next = MulDiv(ends[static_cast<std::size_t>(i)], width - last, before_last);
    advances[static_cast<std::size_t>(i)] = next - start;
    start = next;
  }
  advances[static_cast<std::size_t>(count - 1)] = last;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int top = area.top + (area.bottom - area.top - metrics.tmHeight) / 2;
  ExtTextOutW(dc, area.left, top, ETO_CLIPPED, &area, caption.c_str(), static_cast<UINT>(count),
              advances.data());
  return true;
}

}  // namespace

FontMaker replace_font_maker(FontMaker make_font) noexcept {
  return std::exchange(g_make_font, make_font != nullptr ? make_font : &CreateFontIndirectW);
}

WindowLook::WindowLook(int dpi) {
  complete_ = set_dpi(dpi).has_value();
  const auto all = controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const TextLook* look = text_look(all[i]);
    if (all[i].kind != ControlKind::edit_box || look == nullptr) continue;
    brushes_[i].reset(CreateSolidBrush(colour_ref(look->background)));
    if (!brushes_[i]) complete_ = false;
  }
}

WindowLook::~WindowLook() = default;

std::optional<WindowLook::Fonts> WindowLook::set_dpi(int dpi) {
  Fonts fonts;
  if (dpi == dpi_) return fonts;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const FontDef& font = model::kFonts[i];
    if (font.face == nullptr && dpi == win32::system_dpi()) continue;  // the stock font
    fonts[i].reset(font.face == nullptr ? scaled_default_gui_font(dpi) : request_font(font, dpi));
    // The fonts made so far go with `fonts`; the look stays as it was.
    if (!fonts[i]) return std::nullopt;
  }
  dpi_ = dpi;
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

  const TextLook* look = text_look(control);
  if (look == nullptr) return;

  // Step 1: the whole rectangle in the label's background colour.
  SetDCBrushColor(dc, colour_ref(look->background));
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  // Step 2: nothing more for an empty caption.
  const WideText caption = utf16_from_gbk(control.text);
  if (caption.empty()) return;

  // Step 3: font, transparent text background, text colour; all restored
  // before the DC goes back to the system.
  const win32::SelectedObject font(dc, font_for(control));
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = SetTextColor(dc, colour_ref(look->colour));

  // Step 4: one line, vertically centred; a caption wider than the label is
  // drawn whole, its glyphs closer together. Nothing is drawn outside the
  // label (DrawText clips to the rectangle, DT_NOCLIP not being given).
  if (!draw_fitted(dc, caption, area)) {
    const UINT horizontal = look->align == Align::centre ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | horizontal);
  }

  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
}

HBRUSH WindowLook::colour_edit(HDC dc, int index) const {
  if (index < 0 || index >= kControlCount) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  const ControlDef& control = controls()[at];
  const TextLook* look = text_look(control);
  if (control.kind != ControlKind::edit_box || look == nullptr) return nullptr;
  SetTextColor(dc, colour_ref(look->colour));
  SetBkColor(dc, colour_ref(look->background));
  return brushes_[at].get();
}

}  // namespace kalvoro::ui
