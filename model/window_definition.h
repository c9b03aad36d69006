// MainWindow as data: the window's title, size and created handler, its
// fonts, and its 36 controls with their kind, name, place, size, initial
// text, appearance and bound events, in definition order.
// Everything that creates, stacks, orders the focus of, paints or dispatches
// to the controls reads this one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "calc/boxes.h"
#include "calc/text.h"
#include "model/fixed_text.h"
#include "model/skin_switch.h"

namespace kalvoro::model {

enum class ControlKind : std::uint8_t { label, edit_box, button };

// The fonts a control can ask for, by what they are for; kFonts gives each
// its face and height. Each is requested once per window.
enum class FontId : std::uint8_t {
  default_gui,  // the system's default GUI font: the "—" labels and the buttons
  caption,      // the captions over the boxes
  colon,        // the ratio's colon
  box_text,     // the boxes' texts and the arrows
};
inline constexpr std::size_t kFontCount = 4;

// A font as the window asks for it: its face (GBK; nullptr for the system's
// default GUI font, which has its own) and its character height at 96 DPI
// (negative: the em height in pixels). Every named font is bold.
struct FontDef {
  Text face;
  int height;
};

// By FontId.
inline constexpr std::array<FontDef, kFontCount> kFonts{{
    {nullptr, 0},                               // default_gui
    {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", -14},  // caption: 微软雅黑
    {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", -16},  // colon: 微软雅黑
    {"\xCB\xCE\xCC\xE5", -16},                  // box_text: 宋体
}};

enum class Align : std::uint8_t { left, centre };

struct Rgb {
  std::uint8_t red, green, blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kCaptionGrey{236, 236, 236};
inline constexpr Rgb kResultPeach{255, 213, 170};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kCyan{0, 255, 255};
inline constexpr Rgb kArrowOrange{255, 128, 0};

// How a label or an edit box shows its text: colours and alignment (of the
// caption in its label, of the text in its box).
struct TextLook {
  Rgb colour;
  Rgb background;
  Align align;
};

// A control's font, and the look of its text where the window draws it: a
// button has none, the skin draws it.
struct Appearance {
  FontId font;
  std::optional<TextLook> text{};  // labels and edit boxes only
};

using ClickHandler = void (*)();
using KeyDownHandler = void (*)(std::int32_t key_code, std::int32_t modifier_state);

struct ControlDef {
  ControlKind kind;
  const char* name;  // UTF-8, e.g. "编辑框9"
  int left, top, width, height;
  Text text;  // initial text, GBK
  Appearance look;
  bool read_only = false;                // edit boxes only
  std::optional<EditBox> box{};          // edit boxes only
  ClickHandler on_click = nullptr;       // buttons only
  KeyDownHandler on_key_down = nullptr;  // 编辑框1 only
  // Edit boxes only: the name screen readers give the box, GBK. Its
  // caption, which part of the caption it is where one caption serves two
  // boxes, and its row, as the same captions recur from row to row. Labels
  // and buttons have none: a button's name is its caption.
  Text accessible_name = nullptr;

  constexpr bool tab_stop() const { return kind != ControlKind::label; }
};

inline constexpr int kControlCount = 36;
// The tab stops among them (every control but the labels); the definition
// checks this count at compile time.
inline constexpr int kFocusCount = 18;

// The window's own record: its title, its outer size at 96 DPI (caption and
// frame included) and the handler of its created event (run once, after
// every control exists and before the window is first shown).
struct WindowDef {
  Text title;
  int width, height;
  ClickHandler on_created;
};

// The window's title, and the name of its window class, by which the tests
// and tools find it among other windows. ASCII: the same bytes in GBK, and
// one UTF-16 unit a character (widened()), so the shell, the fatal path and
// the tests read them at compile time.
inline constexpr auto kTitle = fixed("Kalvoro");
inline constexpr auto kWindowClass = fixed("KalvoroMainWindow");

inline constexpr WindowDef kMainWindow{kTitle.c_str(), 625, 228, &window_created};

// The controls in definition order: index 0 is the topmost in the stacking
// order.
std::span<const ControlDef, kControlCount> controls();

// The tab-stop controls in focus order (the reverse of the definition order),
// as indexes into controls(). Starts with 编辑框1.
std::span<const int, kFocusCount> focus_order();

// Index into controls() of an edit box, or -1 for a number that names no
// box (12, 13, or one cast from outside the enumeration).
int control_index(EditBox box);
// The definition of an edit box. Every box of the rows has one (checked
// when the table is compiled); a number that names no box is the caller's
// error and ends the process with a message, never a read outside the table.
// Inline: only the tests and tools call it, and the program file carries
// none of it.
inline const ControlDef& control_of(EditBox box) {
  const int index = control_index(box);
  if (index < 0) {
    std::fputs("control_of: the number names no edit box of the window\n", stderr);
    std::abort();
  }
  return controls()[static_cast<std::size_t>(index)];
}
// Index into controls() of the control with this name (UTF-8, e.g. "按钮1"),
// or -1 when the window has none.
int control_index(std::string_view name);

// The name (UTF-8) of the button whose click runs `handler`, or nullptr
// when no button's does.
inline const char* button_for(ClickHandler handler) {
  for (const ControlDef& control : controls()) {
    if (control.kind == ControlKind::button && control.on_click == handler) return control.name;
  }
  return nullptr;
}

// The top-left corner of a window of the given outer size (by default the
// definition's, at 96 DPI) when centred on a screen of the given size: each
// half truncated toward zero, negative on screens smaller than the window.
struct Point {
  int x, y;
  friend constexpr bool operator==(Point, Point) = default;
};
constexpr Point centred_origin(int screen_width, int screen_height, int width = kMainWindow.width,
                               int height = kMainWindow.height) {
  return {(screen_width - width) / 2, (screen_height - height) / 2};
}

}  // namespace kalvoro::model
