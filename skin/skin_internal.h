// Internals of the skinning service shared by the service (hook,
// subclassing, records; skin.cpp) and the files of each control kind
// (their messages and their painting).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "model/skin_style.h"

namespace kalvoro::skin::detail {

// The standard controls the service restyles.
enum class Kind : std::uint8_t {
  push_button,
  check_box,
  radio_button,
  group_box,
  edit,
  combo_box,
  up_down
};

// The kind of a window of class `class_name` with window style `style`, or
// nothing for a window the service leaves alone (labels, owner-drawn
// buttons, list boxes, any window class of its own, ...). `parent_class`
// is the class of the parent window: the edit field inside a combo box
// belongs to the combo box's look and is left alone.
std::optional<Kind> classify(const wchar_t* class_name, LONG_PTR style,
                             const wchar_t* parent_class);

// Visual states of a push button (and of the faces of the other kinds).
enum class ButtonState : std::uint8_t { normal, hot, pressed, disabled };

// A colour for each ButtonState.
struct ByState {
  COLORREF normal, hot, pressed, disabled;

  constexpr COLORREF operator[](ButtonState state) const {
    switch (state) {
      case ButtonState::hot:
        return hot;
      case ButtonState::pressed:
        return pressed;
      case ButtonState::disabled:
        return disabled;
      case ButtonState::normal:
        break;
    }
    return normal;
  }
};

// One colour scheme. Faces run as vertical gradients from `face_top` to
// `face_bottom`.
struct Scheme {
  ByState face_top;
  ByState face_bottom;
  ByState border;
  COLORREF focus;  // inner ring of the focused button
  COLORREF text;   // button captions
  COLORREF text_disabled;
  COLORREF frame;  // flat one-pixel frame of edit and combo boxes
  COLORREF mark;   // check mark, radio dot, up-down arrows
};

// The colours of a scheme (schemes.cpp).
const Scheme& scheme_for(model::SkinStyle style);

// What the service keeps for one restyled window.
struct Skinned {
  HWND window = nullptr;
  WNDPROC original = nullptr;  // the procedure before subclassing
  Kind kind{};
  const Scheme* scheme = nullptr;
  LONG_PTR style = 0, ex_style = 0;  // as found, restored on switch-off
  bool restyled = false;             // frame styles changed (edit boxes)
  bool hot = false;                  // mouse over the control
  bool tracking = false;             // TrackMouseEvent pending
  bool detached = false;             // switched off while another subclass sat on top
  Skinned* next = nullptr;           // the thread's next record
};

// From the service (skin.cpp), for the files of each kind.
// The record of a window, or null when it wears no skin (any more).
Skinned* record_of(HWND window);
// Draws a control of a kind that paints itself at once, outside WM_PAINT.
void repaint_now(const Skinned& record);
// Asks for WM_MOUSELEAVE, once per stay of the mouse.
void track_mouse(Skinned& record);

// The messages of each kind, after the service's own (WM_CREATE,
// WM_NCDESTROY); each passes what it does not handle to the original
// procedure.
LRESULT button_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam);  // button.cpp
LRESULT edit_message(Skinned& record, UINT message, WPARAM wparam, LPARAM lparam);    // edit.cpp
LRESULT combo_message(Skinned& record, UINT message, WPARAM wparam,
                      LPARAM lparam);  // combo_box.cpp
LRESULT up_down_message(Skinned& record, UINT message, WPARAM wparam,
                        LPARAM lparam);  // up_down.cpp

// Painters. Each draws the whole control (or its frame) into `dc`.
void paint_button_like(const Skinned& control, HDC dc);  // push, check, radio, group
void paint_push_button(const Skinned& control, HDC dc, const RECT& client);     // push_button.cpp
void paint_check_or_radio(const Skinned& control, HDC dc, const RECT& client);  // check_box.cpp
void paint_group_box(const Skinned& control, HDC dc, const RECT& client);       // group_box.cpp
void paint_edit_frame(const Skinned& control, HDC window_dc);
void paint_combo_frame(const Skinned& control, HDC dc);
void paint_up_down(const Skinned& control, HDC dc);

// The state a push button is drawn in.
ButtonState push_button_state(const Skinned& control);

// The flat frame of edit boxes: a line of frame colour and a line of inner
// margin on each side, each one pixel wide at 96 DPI and scaled with the
// box's DPI. edit_frame_width is the two together.
int edit_frame_line(HWND edit);
inline int edit_frame_width(HWND edit) { return 2 * edit_frame_line(edit); }

}  // namespace kalvoro::skin::detail
