// The window's look on its own: the fonts the table asks for, and a
// font that cannot be made; the edit boxes' colours as painted, label
// painting into an off-screen bitmap (fill, one centred line, a caption
// wider than its label drawn whole inside it, the DC left as found), the
// black background; and the icons the main window is given, its layout at
// a new DPI.
#include "ui/window_look.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "model/scale.h"
#include "model/window_definition.h"
#include "ui/win_boxes.h"
#include "win32/handle.h"

namespace kalvoro::ui {
namespace {

using namespace model;

constexpr COLORREF kMarker = RGB(255, 0, 255);  // never drawn by the look

// `colour` is `text` times some k in [0, 1]: black, the text colour, or the
// darker shade of it that a smoothed glyph edge leaves on black.
bool shade_of(COLORREF colour, COLORREF text) {
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const int tr = GetRValue(text), tg = GetGValue(text), tb = GetBValue(text);
  return r * tg == g * tr && g * tb == b * tg && r * tb == b * tr && r <= tr && g <= tg && b <= tb;
}

const ControlDef& first_with(FontId font) {
  for (const ControlDef& c : controls()) {
    if (c.look.font == font) return c;
  }
  ADD_FAILURE() << "no control with font " << static_cast<int>(font);
  return controls()[0];
}

// A 32-bit off-screen bitmap filled with the marker colour.
class Bitmap {
 public:
  Bitmap(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ =
        CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    const HBRUSH marker = CreateSolidBrush(kMarker);
    FillRect(dc_, &all, marker);
    DeleteObject(marker);
  }
  ~Bitmap() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const {
    GdiFlush();
    const std::uint32_t v = bits_[y * width_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// The texts a font of the table draws, GBK: the captions of the controls
// that ask for it, and for the boxes' font what a box shows (digits, the
// results' dash and units, the credit text).
std::vector<std::string> texts_drawn_with(FontId font) {
  std::vector<std::string> drawn;
  for (const ControlDef& c : controls()) {
    if (c.look.font == font && *c.text != '\0') drawn.emplace_back(c.text);
  }
  if (font == FontId::box_text) {
    for (Text text : {texts::kDash, texts::kMetre, texts::kInch, texts::kCredit}) {
      drawn.emplace_back(text);
    }
    drawn.emplace_back("0123456789.-");
  }
  return drawn;
}

// Each named font of the table, as the look makes it, selected into a DC:
// the face the table names, bold and upright, with the table's em height,
// and a glyph of its own for every character it draws. A face the system
// lacks (under Wine: one that the prefix's font mapping, tools/wine-fonts.sh,
// leaves out) comes back as another face without the Chinese glyphs.
TEST(WindowLook, EachFontOfTheTableIsItsFaceAtItsHeightAndHasItsCharacters) {
  const WindowLook look;
  const HDC dc = CreateCompatibleDC(nullptr);
  for (std::size_t i = 0; i < kFontCount; ++i) {
    const FontDef& def = kFonts[i];
    if (def.face == nullptr) continue;
    SCOPED_TRACE(i);
    const FontId id = static_cast<FontId>(i);
    const win32::SelectedObject selected(dc, look.font_for(first_with(id)));
    std::array<wchar_t, LF_FACESIZE> face{};
    ASSERT_GT(GetTextFaceW(dc, LF_FACESIZE, face.data()), 0);
    EXPECT_EQ(std::wstring(face.data()), std::wstring(utf16_from_gbk(def.face).view()))
        << "the face the DC got";
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading,
              -scaled_font_height(def.height, look.dpi()))
        << "em height";
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_FALSE(metrics.tmItalic);
    EXPECT_FALSE(metrics.tmUnderlined);
    EXPECT_FALSE(metrics.tmStruckOut);
    for (const std::string& text : texts_drawn_with(id)) {
      const WideText wide = utf16_from_gbk(text.c_str());
      std::vector<WORD> glyphs(wide.size());
      ASSERT_EQ(GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                                 GGI_MARK_NONEXISTING_GLYPHS),
                static_cast<DWORD>(wide.size()));
      std::wstring missing;
      for (std::size_t g = 0; g < glyphs.size(); ++g) {
        if (glyphs[g] == 0xFFFF) missing += wide.view()[g];
      }
      EXPECT_EQ(missing, L"") << "characters without a glyph in the font";
    }
  }
  DeleteDC(dc);
  // The "—" labels and the buttons use the system's default GUI font.
  EXPECT_EQ(look.font_for(first_with(FontId::default_gui)), GetStockObject(DEFAULT_GUI_FONT));
}

// What an edit box shows, painted as the edit control paints with the
// colours and brush the look gives it: the background black, the text green
// in an input box and cyan in a result box, and the same again on the next
// paint.
TEST(WindowLook, EditBoxesPaintTheirTextColourOnBlack) {
  const WindowLook look;
  const auto all = controls();
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& c = all[static_cast<std::size_t>(i)];
    if (c.kind != ControlKind::edit_box) continue;
    SCOPED_TRACE(c.name);
    const COLORREF expected_text = c.read_only ? RGB(0, 255, 255) : RGB(0, 255, 0);
    for (int paint = 0; paint < 2; ++paint) {
      const Bitmap b(40, 20);
      const HBRUSH brush = look.colour_edit(b.dc(), i);
      const RECT all_of_it{0, 0, b.width(), b.height()};
      FillRect(b.dc(), &all_of_it, brush);
      const win32::SelectedObject font(b.dc(), look.font_for(c));
      TextOutW(b.dc(), 2, 2, L"88", 2);
      int ink = 0;
      for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
          const COLORREF colour = b.at(x, y);
          ASSERT_TRUE(shade_of(colour, expected_text))
              << "paint " << paint << " at " << x << "," << y << ": " << std::hex << colour;
          ink += colour != RGB(0, 0, 0) ? 1 : 0;
        }
      }
      EXPECT_GT(ink, 0) << "paint " << paint << ": no text";
    }
  }
}

// A font maker that makes nothing, in place for its scope.
class NoFonts {
 public:
  NoFonts() : previous_(replace_font_maker(&refuse)) {}
  ~NoFonts() { replace_font_maker(previous_); }
  NoFonts(const NoFonts&) = delete;
  NoFonts& operator=(const NoFonts&) = delete;

 private:
  static HFONT WINAPI refuse(const LOGFONTW*) { return nullptr; }
  FontMaker previous_;
};

// A font that cannot be made is not replaced by another: the look says it
// is not complete, and the main window is not built (the program then ends
// through its fatal failure path).
TEST(WindowLook, AFontThatCannotBeMadeStopsTheWindowBeingBuilt) {
  {
    const NoFonts none;
    EXPECT_FALSE(WindowLook().complete());
    app::MainWindow window;
    EXPECT_FALSE(window.create(GetModuleHandleW(nullptr)));
    EXPECT_EQ(window.hwnd(), nullptr) << "a half-built window left behind";
  }
  EXPECT_TRUE(WindowLook().complete());
}

// Colours go to the edit boxes only: for any other control, or an index
// outside the table, the DC is left as it was and no brush comes back.
TEST(WindowLook, GivesColoursToEditBoxesOnly) {
  const WindowLook look;
  std::vector<int> indexes = {-1, kControlCount, INT_MIN, INT_MAX};
  for (int i = 0; i < kControlCount; ++i) indexes.push_back(i);
  for (const int index : indexes) {
    SCOPED_TRACE(index);
    const bool edit_box = index >= 0 && index < kControlCount &&
                          controls()[static_cast<std::size_t>(index)].kind == ControlKind::edit_box;
    const Bitmap b(1, 1);
    SetTextColor(b.dc(), kMarker);
    SetBkColor(b.dc(), kMarker);
    const HBRUSH brush = look.colour_edit(b.dc(), index);
    EXPECT_EQ(brush != nullptr, edit_box);
    EXPECT_EQ(GetTextColor(b.dc()) != kMarker, edit_box);
    EXPECT_EQ(GetBkColor(b.dc()) != kMarker, edit_box);
  }
}

// Paints `label` into a bitmap with a 10-pixel marker border around the
// item rectangle of `width` pixels (the label's own width by default).
struct Painted {
  Bitmap bitmap;
  RECT item;
};
Painted paint(const WindowLook& look, const ControlDef& label, int width) {
  Painted p{Bitmap(width + 20, label.height + 20), RECT{10, 10, 10 + width, 10 + label.height}};
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.itemAction = ODA_DRAWENTIRE;
  item.hDC = p.bitmap.dc();
  item.rcItem = p.item;
  look.draw_label(item, label);
  return p;
}

// Every label: its rectangle filled black, nothing drawn outside it, the
// caption in its colour on one line, vertically centred, centred or left
// as its group says; the DC's mode, colour and font left as found.
TEST(WindowLook, PaintsLabelsInsideTheirRectangle) {
  const WindowLook look;
  for (const ControlDef& c : controls()) {
    if (c.kind != ControlKind::label) continue;
    SCOPED_TRACE(c.name);
    Bitmap probe(1, 1);
    const HGDIOBJ font_before = GetCurrentObject(probe.dc(), OBJ_FONT);
    DRAWITEMSTRUCT item{};
    item.hDC = probe.dc();
    item.rcItem = {0, 0, 1, 1};
    look.draw_label(item, c);
    EXPECT_EQ(GetBkMode(probe.dc()), OPAQUE);
    EXPECT_EQ(GetTextColor(probe.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(probe.dc(), OBJ_FONT), font_before);

    const Painted p = paint(look, c, c.width);
    const Bitmap& b = p.bitmap;
    int left = b.width(), right = -1, top = b.height(), bottom = -1;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        const POINT point{x, y};
        const COLORREF colour = b.at(x, y);
        if (!PtInRect(&p.item, point)) {
          ASSERT_EQ(colour, kMarker) << "drawn outside at " << x << "," << y;
          continue;
        }
        if (colour == RGB(0, 0, 0)) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, left) << "no caption";
    EXPECT_EQ(b.at(p.item.left, p.item.top), RGB(0, 0, 0)) << "filled";
    // Vertically centred: the ink's middle within 2 pixels of the label's
    // (a line drawn from the top would sit 3 or more pixels high).
    EXPECT_LE(std::abs((top + bottom + 1) - (p.item.top + p.item.bottom)), 4)
        << "ink rows " << top - p.item.top << ".." << bottom - p.item.top << " of " << c.height;
    if (c.look.text->align == Align::centre && right - left + 1 < c.width) {
      EXPECT_LE(std::abs((left - p.item.left) - (p.item.right - 1 - right)), 3) << "centred";
    } else if (c.look.text->align == Align::left) {
      EXPECT_LE(left - p.item.left, 3) << "left-aligned";
    }
  }
}

// A button has no text look of the window's (the skin draws it): asked to
// paint one as a label, the look paints nothing.
TEST(WindowLook, PaintsNothingForAButton) {
  const WindowLook look;
  for (const ControlDef& c : controls()) {
    if (c.kind != ControlKind::button) continue;
    SCOPED_TRACE(c.name);
    const Painted p = paint(look, c, c.width);
    for (int y = 0; y < p.bitmap.height(); ++y) {
      for (int x = 0; x < p.bitmap.width(); ++x) {
        ASSERT_EQ(p.bitmap.at(x, y), kMarker) << x << "," << y;
      }
    }
  }
}

// A caption wider than its label, as a wider face than the layout's makes it
// (宋体 bold on Windows, emboldened a pixel per glyph): drawn whole inside
// the label, its glyphs closer together. Nothing outside the label; the ink
// keeps off the label's right edge, where a cut-off glyph would leave ink,
// and ends in the one point of the arrow's '>', not in an '=' whose '>' was
// cut off. An empty caption: the fill only.
TEST(WindowLook, DrawsACaptionWiderThanItsLabelWholeInsideItAndStopsAtAnEmptyOne) {
  const WindowLook look;
  const ControlDef& short_arrow = controls()[static_cast<std::size_t>(control_index("标签6"))];
  const ControlDef& long_arrow = controls()[static_cast<std::size_t>(control_index("标签15"))];
  struct Case {
    const ControlDef& label;
    int width;
  };
  for (const Case& c : {Case{short_arrow, 40}, Case{long_arrow, 30}, Case{long_arrow, 90}}) {
    SCOPED_TRACE(std::string(c.label.name) + " in " + std::to_string(c.width) + " pixels");
    const Painted p = paint(look, c.label, c.width);
    int left = p.item.right, right = -1;
    for (int y = 0; y < p.bitmap.height(); ++y) {
      for (int x = 0; x < p.bitmap.width(); ++x) {
        const POINT point{x, y};
        const COLORREF colour = p.bitmap.at(x, y);
        if (!PtInRect(&p.item, point)) {
          ASSERT_EQ(colour, kMarker) << "drawn outside at " << x << "," << y;
        } else if (colour != RGB(0, 0, 0)) {
          left = std::min(left, x), right = std::max(right, x);
        }
      }
    }
    ASSERT_GE(right, left) << "no caption";
    EXPECT_LT(right, p.item.right - 1) << "touches the right edge";
    EXPECT_GE(right - left + 1, c.width * 3 / 4) << "does not fill the label";
    int runs = 0;
    for (int y = p.item.top; y < p.item.bottom; ++y) {
      const bool on = p.bitmap.at(right, y) != RGB(0, 0, 0);
      const bool above = y > p.item.top && p.bitmap.at(right, y - 1) != RGB(0, 0, 0);
      runs += on && !above ? 1 : 0;
    }
    EXPECT_EQ(runs, 1) << "the arrow has no point";
  }
  {
    SCOPED_TRACE("empty caption: the fill only");
    ControlDef empty = long_arrow;
    empty.text = "";
    const Painted p = paint(look, empty, empty.width);
    for (int y = p.item.top; y < p.item.bottom; ++y) {
      for (int x = p.item.left; x < p.item.right; ++x) {
        ASSERT_EQ(p.bitmap.at(x, y), RGB(0, 0, 0)) << x << "," << y;
      }
    }
  }
}

TEST(WindowLook, FillsTheWholeClientAreaBlack) {
  const WindowLook look;
  const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const Bitmap b(80, 50);
  look.paint_background(window, b.dc());
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      ASSERT_EQ(b.at(x, y), x < 60 && y < 40 ? RGB(0, 0, 0) : kMarker) << x << "," << y;
    }
  }
  DestroyWindow(window);
}

// The main window's class carries the 32-pixel image of the program's icon
// as its large and small icon. (The resource is linked into this test too;
// another process's class icons cannot be read under Wine.)
TEST(MainWindowIcon, IsTheThirtyTwoPixelImage) {
  app::MainWindow window;
  ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
  for (const int which : {GCLP_HICON, GCLP_HICONSM}) {
    SCOPED_TRACE(which == GCLP_HICON ? "large" : "small");
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window.hwnd(), which));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(GetObjectW(info.hbmColor, sizeof(colour), &colour), 0);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

// Moved to a screen of another DPI, the window takes the rectangle the
// system suggests, and every control its place and font for that DPI.
TEST(MainWindowDpi, LaysItselfOutAgainWhenItsDpiChanges) {
  app::MainWindow window;
  ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
  const HWND main = window.hwnd();
  std::vector<HWND> children;
  for (HWND child = GetWindow(main, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  ASSERT_EQ(children.size(), std::size_t{kControlCount});

  // Heights by FontId at 144 DPI: the table's, scaled; the default GUI font
  // grows from the system's 96 DPI.
  LOGFONTW stock{};
  ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), 0);
  std::array<LONG, kFontCount> heights{};
  for (std::size_t f = 0; f < kFontCount; ++f) {
    heights[f] = kFonts[f].face == nullptr ? MulDiv(stock.lfHeight, 144, 96)
                                           : scaled_font_height(kFonts[f].height, 144);
  }

  const RECT suggested{40, 30, 40 + 935, 30 + 339};
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT outer{};
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);

  for (std::size_t i = 0; i < children.size(); ++i) {
    const ControlDef& c = controls()[i];
    SCOPED_TRACE(c.name);
    RECT r{};
    GetWindowRect(children[i], &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    const Place expected = scaled(Place{c.left, c.top, c.width, c.height}, 144);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right - r.left, expected.width);
    EXPECT_EQ(r.bottom - r.top, expected.height);
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(children[i], WM_GETFONT, 0, 0));
    ASSERT_NE(GetObjectW(handle, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, heights[static_cast<std::size_t>(c.look.font)]);
  }
}

// Moved to a screen of a DPI it can make no fonts for, the window stays as
// it was: its rectangle, and every control's font, which is still usable.
TEST(MainWindowDpi, StaysAsItWasWithoutFontsForTheNewDpi) {
  app::MainWindow window;
  ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
  const HWND main = window.hwnd();
  RECT before{};
  GetWindowRect(main, &before);
  std::vector<std::pair<HWND, HFONT>> fonts;
  for (HWND child = GetWindow(main, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    fonts.emplace_back(child, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
  }
  ASSERT_EQ(fonts.size(), std::size_t{kControlCount});

  {
    const NoFonts none;
    const RECT suggested{40, 30, 40 + 935, 30 + 339};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  }
  RECT after{};
  GetWindowRect(main, &after);
  EXPECT_TRUE(EqualRect(&after, &before));
  for (const auto& [child, font] : fonts) {
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), font);
    LOGFONTW logical{};
    EXPECT_NE(GetObjectW(font, sizeof logical, &logical), 0) << "the font was deleted";
  }
}

}  // namespace
}  // namespace kalvoro::ui
