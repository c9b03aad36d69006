// kalvoro.exe at the display scale of the Wine prefix it runs in (the DPI
// the run expects is in KALVORO_DPI, 96 when unset), measured in physical
// pixels by a DPI-aware driver: the window's client area and every control
// scaled from their 96-DPI sizes, the captions whole in a screenshot with
// fonts grown in step; and, on a screen smaller than the window, the
// window's full size at its centred place. With KALVORO_STRICT set the
// prefix has a title bar too tall for the client area the window's outer
// size leaves, and a 宋体 wider than the arrows' labels
// (strict_prefix.sh): every control and every caption stays whole all the
// same.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/client_area.h"
#include "model/skin_switch.h"
#include "model/window_definition.h"
#include "skin/skin_internal.h"
#include "tests/windows/e2e_driver.h"
#include "tests/windows/screen_capture.h"
#include "ui/window_look.h"
#include "win32/dpi.h"

namespace kalvoro::e2e {
namespace {

using test::Capture;
using test::Colour;
using test::shade_of;

int expected_dpi() {
  const char* value = std::getenv("KALVORO_DPI");
  return value != nullptr && *value != '\0' ? std::atoi(value) : model::kDefinitionDpi;
}

bool strict_prefix() {
  const char* value = std::getenv("KALVORO_STRICT");
  return value != nullptr && *value != '\0';
}

// The frame and caption around the client area of `window` at `dpi`, as
// the system gives them for the window's styles.
SIZE frame_at(HWND window, int dpi) {
  RECT r{0, 0, 0, 0};
  EXPECT_TRUE(AdjustWindowRectExForDpi(
      &r, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
      static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi)));
  return {r.right - r.left, r.bottom - r.top};
}

// The smallest rectangle holding every pixel of `area` that passes `ink`;
// empty (right < left) when none does.
template <class Ink>
RECT ink_box(const Capture& shot, const RECT& area, Ink ink) {
  RECT box{area.right, area.bottom, area.left - 1, area.top - 1};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!ink(shot.at(x, y))) continue;
      box.left = std::min<LONG>(box.left, x), box.right = std::max<LONG>(box.right, x);
      box.top = std::min<LONG>(box.top, y), box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  return box;
}
int width_of(const RECT& box) { return box.right - box.left + 1; }
int height_of(const RECT& box) { return box.bottom - box.top + 1; }

// A label's caption painted by the window's look at 96 DPI into a black
// bitmap of the label's size: the ink box the screenshot is compared with.
RECT ink_at_96(const ui::WindowLook& look, const model::ControlDef& label) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, label.width, label.height);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.itemAction = ODA_DRAWENTIRE;
  item.hDC = dc;
  item.rcItem = {0, 0, label.width, label.height};
  look.draw_label(item, label);
  RECT box{label.width, label.height, -1, -1};
  for (int y = 0; y < label.height; ++y) {
    for (int x = 0; x < label.width; ++x) {
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) continue;
      box.left = std::min<LONG>(box.left, x), box.right = std::max<LONG>(box.right, x);
      box.top = std::min<LONG>(box.top, y), box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return box;
}

class ScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Physical pixels, whatever the program declares.
    SetProcessDPIAware();
    dpi_ = expected_dpi();
    ASSERT_EQ(win32::system_dpi(), dpi_) << "the prefix's LogPixels";
    SetCursorPos(0, 0);  // no button starts hot
    app_ = start_program();
    ASSERT_NE(app_, nullptr);
    ASSERT_TRUE(app_->wait_painted()) << "the window's first painting never settled";
  }

  // `pixels` at 96 DPI, exactly, at the run's DPI.
  double at_dpi(int pixels) const { return pixels * dpi_ / 96.0; }
  // Within 1 pixel of the exact scaled value; at 96 DPI exactly it.
  void expect_scaled(long measured, int pixels96, const char* what) const {
    EXPECT_LE(std::abs(measured - at_dpi(pixels96)), dpi_ == 96 ? 0.0 : 1.0)
        << what << ": " << measured << " for " << pixels96 << " at 96 DPI";
  }

  int dpi_ = 96;
  std::unique_ptr<App> app_;
};

// The client area is the 96-DPI one scaled, the frame and caption around it
// are the DPI's own, the window is centred with that size; every control's
// edges are its 96-DPI edges scaled.
TEST_F(ScaleTest, ClientAreaAndEveryControlFollowTheDpi) {
  const HWND window = app_->main_window();
  const SIZE frame96 = frame_at(window, 96), frame = frame_at(window, dpi_);
  const model::Size client96 = model::client_area(
      {model::kMainWindow.width - frame96.cx, model::kMainWindow.height - frame96.cy});
  RECT client{};
  GetClientRect(window, &client);
  expect_scaled(client.right, client96.width, "client width");
  expect_scaled(client.bottom, client96.height, "client height");

  const RECT outer = test::window_area(window);
  EXPECT_EQ(outer.right - outer.left, client.right + frame.cx) << "outer width";
  EXPECT_EQ(outer.bottom - outer.top, client.bottom + frame.cy) << "outer height";
  const model::Point centred =
      model::centred_origin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                            outer.right - outer.left, outer.bottom - outer.top);
  EXPECT_EQ(outer.left, centred.x);
  EXPECT_EQ(outer.top, centred.y);

  const std::vector<HWND> children = app_->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& c = model::controls()[i];
    SCOPED_TRACE(c.name);
    RECT r = test::window_area(children[i]);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    expect_scaled(r.left, c.left, "left");
    expect_scaled(r.top, c.top, "top");
    expect_scaled(r.right, c.left + c.width, "right");
    expect_scaled(r.bottom, c.top + c.height, "bottom");
  }
}

// Every control lies whole in the client area, with room below the lowest
// one. With the default title bar the window keeps its outer size; under
// the strict prefix's tall one, which would cut off the lowest row, the
// window grows.
TEST_F(ScaleTest, EveryControlIsWholeInTheClientArea) {
  const HWND window = app_->main_window();
  const RECT outer = test::window_area(window);
  if (strict_prefix()) {
    int bottom96 = 0;
    for (const model::ControlDef& c : model::controls()) {
      bottom96 = std::max(bottom96, c.top + c.height);
    }
    const int room96 = model::kMainWindow.height - frame_at(window, 96).cy;
    ASSERT_LT(room96, bottom96) << "the prefix's title bar leaves room for every control";
  } else if (dpi_ == 96) {
    EXPECT_EQ(outer.right - outer.left, model::kMainWindow.width);
    EXPECT_EQ(outer.bottom - outer.top, model::kMainWindow.height);
  }
  RECT client{};
  GetClientRect(window, &client);
  LONG lowest = 0;
  for (const HWND child : app_->children()) {
    RECT r = test::window_area(child);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
    lowest = std::max(lowest, r.bottom);
  }
  EXPECT_GE(client.bottom - lowest, model::scaled(2, dpi_)) << "the margin below the lowest row";
}

// The separate runs of `ink` pixels down column x of `area`.
template <class Ink>
int runs_down(const Capture& shot, const RECT& area, int x, Ink ink) {
  int runs = 0;
  bool in_run = false;
  for (int y = area.top; y < area.bottom; ++y) {
    const bool on = ink(shot.at(x, y));
    runs += on && !in_run ? 1 : 0;
    in_run = on;
  }
  return runs;
}

// No caption loses a glyph: in a screenshot, each label's caption keeps off
// the label's right edge (and a centred one off its left edge too), where a
// glyph cut off at the edge would leave ink; and an arrow ends in the one
// point of its '>', not in the two bars of an '=' whose '>' was cut off
// whole. Under the strict prefix the arrows are wider than their labels in
// the font the prefix gives.
TEST_F(ScaleTest, NoCaptionIsCutOffAtItsLabelsEdge) {
  const HWND window = app_->main_window();
  const RECT client = test::client_area(window);
  const Capture shot(client);
  const std::vector<HWND> children = app_->children();
  if (strict_prefix()) {
    const ui::WindowLook look;  // at 96 DPI
    const model::ControlDef& arrow =
        model::controls()[static_cast<std::size_t>(model::control_index("标签6"))];  // "=====>"
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, look.font_for(arrow));
    SIZE extent{};
    const std::wstring caption = from_gbk(arrow.text);
    GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(extent.cx, arrow.width) << "the prefix's 宋体 fits the arrow's label";
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& c = model::controls()[i];
    if (c.kind != model::ControlKind::label) continue;
    SCOPED_TRACE(c.name);
    const RECT r = test::window_area(children[i]);
    RECT shown{};  // the part of the label in the client area, which the shot holds
    IntersectRect(&shown, &r, &client);
    ASSERT_TRUE(EqualRect(&shown, &r)) << "the label is not whole in the client area";
    const model::Rgb colour = c.look.text->colour;
    const Colour text{colour.red, colour.green, colour.blue};
    const RECT ink = ink_box(shot, r, [text](Colour p) { return shade_of(p, text); });
    ASSERT_GE(ink.right, ink.left) << "no caption";
    EXPECT_LT(ink.right, r.right - 1) << "touches the right edge";
    if (c.look.text->align == model::Align::centre) {
      EXPECT_GT(ink.left, r.left) << "touches the left edge";
    }
    if (std::string_view(c.text).ends_with('>')) {
      EXPECT_EQ(runs_down(shot, r, ink.right, [text](Colour p) { return shade_of(p, text); }), 1)
          << "the arrow has no point";
    }
  }
}

// Every caption whole: a button's caption lies inside its face with room
// on each side and is as wide as the text in the font for the DPI; a
// label's caption is the 96-DPI one grown by DPI / 96 and stays inside the
// label where it did at 96 DPI.
TEST_F(ScaleTest, EveryCaptionIsWholeAndGrownInStep) {
  const HWND window = app_->main_window();
  const Capture shot(test::client_area(window));
  const std::vector<HWND> children = app_->children();
  const ui::WindowLook look;  // at 96 DPI
  const auto px = [this](int pixels) { return model::scaled(pixels, dpi_); };

  // The default GUI font at 96 DPI, for the widths the buttons' captions
  // must grow from.
  LOGFONTW logical{};
  ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logical, &logical), 0);
  logical.lfHeight = MulDiv(logical.lfHeight, 96, dpi_);
  const HFONT font96 = CreateFontIndirectW(&logical);
  const HDC screen = GetDC(nullptr);

  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& c = model::controls()[i];
    if (c.kind == model::ControlKind::edit_box) continue;
    SCOPED_TRACE(c.name);
    const RECT r = test::window_area(children[i]);
    const std::wstring caption = from_gbk(c.text);

    if (c.kind == model::ControlKind::button) {
      // The skin's text area: 3 and 2 pixels in at 96 DPI. A caption cut
      // off at its edges would touch them.
      const RECT area{r.left + px(3), r.top + px(2), r.right - px(3), r.bottom - px(2)};
      const RECT ink = ink_box(shot, area, [](Colour p) {
        return std::max({p.red, p.green, p.blue}) < 100;  // dark text on the silver face
      });
      ASSERT_GE(ink.right, ink.left) << "no caption";
      EXPECT_GT(ink.left, area.left) << "touches the left edge";
      EXPECT_LT(ink.right, area.right - 1) << "touches the right edge";
      EXPECT_GT(ink.top, area.top) << "touches the top edge";
      EXPECT_LT(ink.bottom, area.bottom - 1) << "touches the bottom edge";
      const HGDIOBJ previous = SelectObject(screen, font96);
      SIZE extent96{};
      GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &extent96);
      SelectObject(screen, previous);
      EXPECT_GE(width_of(ink), 0.85 * at_dpi(extent96.cx))
          << "caption " << width_of(ink) << " px wide, " << extent96.cx << " at 96 DPI";
      continue;
    }

    const RECT ref = ink_at_96(look, c);
    ASSERT_GE(ref.right, ref.left) << "no caption at 96 DPI";
    const model::Rgb colour = c.look.text->colour;
    const Colour text{colour.red, colour.green, colour.blue};
    const RECT ink = ink_box(shot, r, [text](Colour p) { return shade_of(p, text); });
    ASSERT_GE(ink.right, ink.left) << "no caption";
    const auto expect_grown = [&](int measured, int at96, const char* what) {
      const double expected = at_dpi(at96);
      EXPECT_LE(std::abs(measured - expected), 2 + 0.12 * expected)
          << what << " " << measured << " px, " << at96 << " at 96 DPI";
    };
    expect_grown(width_of(ink), width_of(ref), "caption width");
    expect_grown(height_of(ink), height_of(ref), "caption height");
    // Whole: it keeps clear of each edge it kept clear of at 96 DPI.
    if (ref.left > 0) {
      EXPECT_GT(ink.left, r.left) << "touches the left edge";
    }
    if (ref.right < c.width - 1) {
      EXPECT_LT(ink.right, r.right - 1) << "touches the right edge";
    }
  }
  ReleaseDC(nullptr, screen);
  DeleteObject(font96);
}

// The skin's flat frame of the edit boxes grows with the DPI: a line of
// frame colour, then a line of inner margin, each as wide as one pixel at
// 96 DPI scaled; the inside is black.
TEST_F(ScaleTest, EditBoxFramesAreScaled) {
  const Colour frame = test::from_ref(skin::detail::scheme_for(model::kWindowSkin).frame);
  const Colour window_colour = test::from_ref(GetSysColor(COLOR_WINDOW));
  const Colour face_colour = test::from_ref(GetSysColor(COLOR_BTNFACE));
  const int line = model::scaled(1, dpi_);
  const Capture shot(test::client_area(app_->main_window()));
  const std::vector<HWND> children = app_->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& c = model::controls()[i];
    if (c.kind != model::ControlKind::edit_box) continue;
    SCOPED_TRACE(c.name);
    const RECT r = test::window_area(children[i]);
    // Read down and up the middle: neighbours lie over some left and right
    // edges, never over the top and bottom ones.
    const int x = (r.left + r.right) / 2;
    const Colour margin = c.read_only ? face_colour : window_colour;
    for (int k = 0; k < line; ++k) {
      EXPECT_EQ(shot.at(x, r.top + k), frame) << "row " << k;
      EXPECT_EQ(shot.at(x, r.bottom - 1 - k), frame) << "row " << k << " from the bottom";
      EXPECT_EQ(shot.at(x, r.top + line + k), margin) << "row " << line + k;
      EXPECT_EQ(shot.at(x, r.bottom - 1 - line - k), margin)
          << "row " << line + k << " from the bottom";
    }
    EXPECT_EQ(shot.at(r.left + 4 * line, r.top + 2 * line), (Colour{0, 0, 0})) << "inside";
  }
}

// On a screen smaller than the window (run under a 600 x 199 Xvfb screen by
// small_screen_test.sh): the full size, at the centred place, whose
// coordinates are negative.
TEST(SmallScreen, KeepsTheFullSizeAtTheCentredPlace) {
  SetProcessDPIAware();
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  if (screen_width >= model::kMainWindow.width && screen_height >= model::kMainWindow.height) {
    GTEST_SKIP() << "the screen holds the window";
  }
  const std::unique_ptr<App> app = start_program();
  ASSERT_NE(app, nullptr);
  const RECT outer = test::window_area(app->main_window());
  const model::Point centred = model::centred_origin(screen_width, screen_height);
  EXPECT_EQ(outer.left, centred.x);
  EXPECT_EQ(outer.top, centred.y);
  EXPECT_EQ(outer.right - outer.left, model::kMainWindow.width);
  EXPECT_EQ(outer.bottom - outer.top, model::kMainWindow.height);
}

}  // namespace
}  // namespace kalvoro::e2e
