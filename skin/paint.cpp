// The skin's drawing: colour schemes and the painters of each control kind.
// Everything is plain GDI; gradients are drawn one scan line at a time.
#include <windows.h>
// After windows.h: for the up-down style bits only (no import).
#include <commctrl.h>

#include <algorithm>
#include <cstddef>

#include "skin/canvas.h"
#include "skin/skin_internal.h"
#include "win32/dpi.h"
#include "win32/handle.h"
#include "win32/wide_text.h"

namespace kalvoro::skin::detail {

namespace {

// Tables by ButtonState: normal, hot, pressed, disabled. The pressed face
// runs dark to light, the others light to dark, so a press reads as the
// face sinking in.
constexpr Scheme kBlue{
    {RGB(240, 246, 255), RGB(250, 252, 255), RGB(150, 178, 228), RGB(228, 232, 240)},
    {RGB(176, 200, 240), RGB(196, 220, 255), RGB(214, 228, 250), RGB(228, 232, 240)},
    {RGB(56, 92, 168), RGB(40, 112, 220), RGB(32, 64, 140), RGB(170, 180, 200)},
    RGB(255, 190, 60),
    RGB(0, 24, 64),
    RGB(150, 158, 176),
    RGB(127, 157, 185),
    RGB(33, 70, 160)};
// One colour set per skin style, in the same layout as kBlue; scheme_for picks among them.
constexpr Scheme kOlive{
    {RGB(246, 248, 236), RGB(252, 253, 244), RGB(170, 186, 128), RGB(232, 234, 226)},
    {RGB(196, 208, 160), RGB(212, 224, 170), RGB(226, 232, 204), RGB(232, 234, 226)},
    {RGB(110, 128, 72), RGB(140, 160, 70), RGB(90, 104, 56), RGB(180, 186, 170)},
    RGB(230, 170, 60),
    RGB(40, 48, 20),
    RGB(156, 160, 146),
    RGB(164, 185, 127),
    RGB(86, 110, 40)};
// Silver serves every style other than 1 and 2.
constexpr Scheme kSilver{
    {RGB(250, 250, 252), RGB(255, 255, 255), RGB(184, 186, 200), RGB(236, 236, 238)},
    {RGB(204, 206, 218), RGB(220, 226, 242), RGB(230, 231, 238), RGB(236, 236, 238)},
    {RGB(122, 124, 146), RGB(96, 112, 168), RGB(88, 90, 116), RGB(180, 180, 188)},
    RGB(120, 140, 210),
    RGB(24, 24, 32),
    RGB(150, 150, 158),
    RGB(166, 166, 196),
    RGB(48, 56, 96)};

// Sizes in pixels at 96 DPI; each control scales them with its own DPI.
// Corner ellipse of the rounded faces.
constexpr int kCorner = 6;

// Side of the square of check boxes and the circle of radio buttons.
constexpr int kMarkBox = 13;

// Converts 96-DPI pixels to a control's DPI.
class Metrics {
 public:
  // The DPI is read once, when the Metrics is made. Each painter makes one per paint, so a DPI
  // change shows from the next paint on.
  explicit Metrics(HWND window) : dpi_(win32::window_dpi(window)) {}
  int operator()(int pixels) const { return model::scaled(pixels, dpi_); }

 private:
  int dpi_;
};

// Truncating integer interpolation of one channel. std::max keeps steps at least 1, so a one-line
// gradient draws `from` and does not divide by zero. Example: 56 to 150 at step 5 of 10 gives 56 +
// 470 / 10 = 103.
int channel_between(int from, int to, int step, int steps) {
  return from + (to - from) * step / std::max(steps, 1);
}

COLORREF colour_between(COLORREF from, COLORREF to, int step, int steps) {
  return RGB(channel_between(GetRValue(from), GetRValue(to), step, steps),
             channel_between(GetGValue(from), GetGValue(to), step, steps),
             channel_between(GetBValue(from), GetBValue(to), step, steps));
}

// Paints through the stock DC brush after setting its colour, so no brush is created or deleted.
// The DC keeps that brush colour afterwards.
void fill(HDC dc, const RECT& area, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A frame `thickness` pixels wide just inside `area`.
void frame(HDC dc, RECT area, COLORREF colour, int thickness = 1) {
  SetDCBrushColor(dc, colour);
  // A thickness of 2 draws two nested one-pixel rings, the second one pixel further in on every
  // side. A thickness of 0 draws nothing.
  for (int i = 0; i < thickness; ++i) {
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    InflateRect(&area, -1, -1);
  }
}

// A vertical gradient over `area`, first line `top`, last line `bottom`.
void vertical_gradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  const int lines = area.bottom - area.top;
  // Each scan line is one pixel high and coloured by its place among lines - 1 steps. In a 5-line
  // face the colours fall at 0, 1/4, 2/4, 3/4 and 4/4 of the way.
  for (int i = 0; i < lines; ++i) {
    const RECT line{area.left, area.top + i, area.right, area.top + i + 1};
    fill(dc, line, colour_between(top, bottom, i, lines - 1));
  }
}

// The parent's background behind the control, as themed controls get it:
// the parent erases into our DC shifted to the control's place. Parents
// that do not erase leave the button-face colour.
void parent_background(HWND window, HDC dc, const RECT& area) {
  const HWND parent = GetParent(window);
  bool erased = false;
  if (parent != nullptr) {
    POINT origin{0, 0};
    // Maps the control's client origin into the parent's client coordinates. The viewport moves
    // back by it so the parent paints its own area behind the control into this DC.
    MapWindowPoints(window, parent, &origin, 1);
    POINT previous{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    // The parent returns nonzero when it erased; anything else falls back to the button-face fill
    // below.
    erased = SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
  }
  if (!erased) FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

HFONT font_of(HWND window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool shows_focus(HWND window) {
  // Only the focused control can show focus. While keyboard cues are hidden, UISF_HIDEFOCUS is set
  // and no ring is drawn.
  if (GetFocus() != window) return false;
  const auto ui_state = SendMessageW(window, WM_QUERYUISTATE, 0, 0);
  return (ui_state & UISF_HIDEFOCUS) == 0;
}

// Caption text in `area`: centred both ways for push buttons, wrapped onto
// more lines only where the button asks for it (BS_MULTILINE).
void draw_caption(HDC dc, const win32::WideText& text, RECT area, UINT horizontal, bool multiline) {
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  if (!multiline) {
    DrawTextW(dc, text.c_str(), length, &area, horizontal | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  RECT measured = area;
  // Wrapped text cannot use DT_VCENTER, so its height is measured first and the top moved down by
  // half the spare. An area of 30 pixels with 26 of text moves it down 2; taller text stays at the
  // top.
  DrawTextW(dc, text.c_str(), length, &measured, horizontal | DT_WORDBREAK | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  area.top += std::max(0L, (area.bottom - area.top - height) / 2);
  DrawTextW(dc, text.c_str(), length, &area, horizontal | DT_WORDBREAK);
}

void paint_push_button(const Skinned& control, HDC target, const RECT& client) {
  const int width = client.right, height = client.bottom;
  const Canvas canvas(target, width, height);
  const HDC dc = canvas.get();
  const Scheme& scheme = *control.scheme;
  const ButtonState state = push_button_state(control);
  const auto index = static_cast<std::size_t>(state);
  const Metrics px(control.window);
  const int corner = px(kCorner), line = px(1);

  // Step 1: the parent shows in the rounded-off corners.
  parent_background(control.window, dc, client);

  // Step 2: the face, a gradient clipped to the rounded outline.
  const win32::GdiObject<HRGN> outline(
      CreateRoundRectRgn(0, 0, width + 1, height + 1, corner, corner));
  SelectClipRgn(dc, outline.get());
  // The gradient covers the whole client, but the clip limits it to the rounded outline, so step
  // 1's background stays in the corners.
  vertical_gradient(dc, client, scheme.face_top[index], scheme.face_bottom[index]);
  SelectClipRgn(dc, nullptr);

  // Step 3: the border, one line; a default button has it two lines wide.
  const win32::GdiObject<HBRUSH> border(CreateSolidBrush(scheme.border[index]));
  // The same outline region gives the border, `line` pixels wide on each side.
  FrameRgn(dc, outline.get(), border.get(), line, line);
  const LONG_PTR style = GetWindowLongPtrW(control.window, GWL_STYLE);
  int inset = line;
  // BS_TYPEMASK isolates the button's type, so other style bits cannot hide BS_DEFPUSHBUTTON. A
  // disabled default button gets the single border.
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && state != ButtonState::disabled) {
    const win32::GdiObject<HRGN> inner(
        CreateRoundRectRgn(line, line, width - line + 1, height - line + 1, corner, corner));
    // The inner region starts one line in on each side, so the two rings lie side by side; inset
    // then records the border's full width.
    FrameRgn(dc, inner.get(), border.get(), line, line);
    inset = 2 * line;
  }

  // Step 4: the focus ring just inside the border.
  if (state != ButtonState::disabled && shows_focus(control.window)) {
    // The ring's corner shrinks by two lines to follow the curve inside the border: at 96 DPI, 6
    // becomes 4. A default button's ring starts 2 pixels in.
    const win32::GdiObject<HRGN> ring(CreateRoundRectRgn(
        inset, inset, width - inset + 1, height - inset + 1, corner - 2 * line, corner - 2 * line));
    const win32::GdiObject<HBRUSH> focus(CreateSolidBrush(scheme.focus));
    FrameRgn(dc, ring.get(), focus.get(), line, line);
  }

  // Step 5: the caption in the button's font, nudged down-right while
  // pressed.
  const win32::SelectedObject font(dc, font_of(control.window));
  SetBkMode(dc, TRANSPARENT);
  // Push buttons take their text colour from the scheme, unlike check boxes and radio buttons,
  // which keep the parent's.
  SetTextColor(dc, state == ButtonState::disabled ? scheme.text_disabled : scheme.text);
  // The caption keeps 3 pixels clear at the sides and 2 above and below, at 96 DPI.
  RECT text_area{px(3), px(2), width - px(3), height - px(2)};
  if (state == ButtonState::pressed) OffsetRect(&text_area, line, line);
  draw_caption(dc, win32::window_text(control.window), text_area, DT_CENTER,
               (style & BS_MULTILINE) != 0);

  canvas.copy_to_target();
}

// Check boxes and radio buttons: a flat mark in the scheme's tones, then
// the caption in the colours the parent gives (WM_CTLCOLORSTATIC, as for
// the standard control).
void paint_check_or_radio(const Skinned& control, HDC target, const RECT& client) {
  const Canvas canvas(target, client.right, client.bottom);
  const HDC dc = canvas.get();
  const Scheme& scheme = *control.scheme;
  const HWND window = control.window;
  const win32::SelectedObject font(dc, font_of(window));
  // WM_CTLCOLORSTATIC goes to the parent with this canvas DC, so colours the parent sets reach the
  // caption. A null brush falls back to the button face.
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(window)));
  FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));

  const auto button_state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const ButtonState state = !enabled                           ? ButtonState::disabled
                            : (button_state & BST_PUSHED) != 0 ? ButtonState::pressed
                            : control.hot                      ? ButtonState::hot
                                                               : ButtonState::normal;
  // The state doubles as the index into the scheme's four-entry tables.
  const auto index = static_cast<std::size_t>(state);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const bool mark_right = (style & BS_LEFTTEXT) != 0;
  const Metrics px(window);
  const int mark_box = px(kMarkBox);

  // Goes negative when the client is shorter than the mark. At 96 DPI a 17-pixel-high client gives
  // (17 - 13) / 2 = 2.
  const int top = (client.bottom - mark_box) / 2;
  const int left = mark_right ? client.right - mark_box : 0;
  const RECT box{left, top, left + mark_box, top + mark_box};
  // The elliptic region is one pixel wider and taller than the square region built from the same
  // box.
  const win32::GdiObject<HRGN> shape(
      control.kind == Kind::radio_button
          ? CreateEllipticRgn(box.left, box.top, box.right + 1, box.bottom + 1)
          : CreateRectRgn(box.left, box.top, box.right, box.bottom));
  SelectClipRgn(dc, shape.get());
  vertical_gradient(dc, box,
                    state == ButtonState::pressed ? scheme.face_top[index] : RGB(255, 255, 255),
                    scheme.face_bottom[index]);
  SelectClipRgn(dc, nullptr);
  const win32::GdiObject<HBRUSH> border(CreateSolidBrush(scheme.border[index]));
  // The border is one device pixel wide at every DPI, unlike the scaled lines of push buttons.
  FrameRgn(dc, shape.get(), border.get(), 1, 1);

  const COLORREF mark = enabled ? scheme.mark : scheme.text_disabled;
  const UINT check = button_state & (BST_CHECKED | BST_INDETERMINATE);
  // A radio button shows the dot for either check bit. A check box prefers the indeterminate
  // square over the tick.
  if (control.kind == Kind::radio_button && check != 0) {
    // At 96 DPI the dot's region spans 4 to 10 inside the 13-pixel box.
    const win32::GdiObject<HRGN> dot(CreateEllipticRgn(box.left + px(4), box.top + px(4),
                                                       box.right - px(3), box.bottom - px(3)));
    const win32::GdiObject<HBRUSH> dot_brush(CreateSolidBrush(mark));
    FillRgn(dc, dot.get(), dot_brush.get());
  } else if ((check & BST_INDETERMINATE) != 0) {
    // A square 3 pixels in from each side: 7 by 7 at 96 DPI.
    fill(dc, RECT{box.left + px(3), box.top + px(3), box.right - px(3), box.bottom - px(3)}, mark);
  } else if ((check & BST_CHECKED) != 0) {
    const win32::GdiObject<HPEN> pen(CreatePen(PS_SOLID, px(2), mark));
    const win32::SelectedObject selected_pen(dc, pen.get());
    const POINT tick[3]{{box.left + px(3), box.top + px(6)},
                        {box.left + px(5), box.top + px(9)},
                        {box.left + px(10), box.top + px(3)}};
    Polyline(dc, tick, 3);
  }

  RECT text_area = client;
  if (mark_right) {
    text_area.right -= mark_box + px(4);
  } else {
    // At 96 DPI the caption starts 17 pixels from the left: the 13-pixel mark plus a 4-pixel gap.
    text_area.left += mark_box + px(4);
  }
  SetBkMode(dc, TRANSPARENT);
  // Enabled captions keep the colour the parent's WM_CTLCOLORSTATIC handler set.
  if (!enabled) SetTextColor(dc, scheme.text_disabled);
  const win32::WideText text = win32::window_text(window);
  draw_caption(dc, text, text_area, mark_right ? DT_RIGHT : DT_LEFT, (style & BS_MULTILINE) != 0);
  if (!text.empty() && shows_focus(window)) {
    RECT measured = text_area;
    // Measured on one line, which gives the width and height the focus ring surrounds.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    // One pixel outside the text on each side and centred on the client height: a 20-pixel client
    // with 13-pixel text gives rows 2 to 17.
    RECT ring{text_area.left - 1, (client.bottom - height) / 2 - 1,
              text_area.left + (measured.right - measured.left) + 1,
              (client.bottom + height) / 2 + 1};
    DrawFocusRect(dc, &ring);
  }
  canvas.copy_to_target();
}

// Group boxes stay transparent inside: only the frame and the caption
// with its background are drawn.
void paint_group_box(const Skinned& control, HDC dc, const RECT& client) {
  // No canvas here: the frame and caption go straight into the given DC.
  const HWND window = control.window;
  const win32::SelectedObject font(dc, font_of(window));
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(window)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const Metrics px(window);
  const RECT outline{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
  frame(dc, outline, control.scheme->frame, px(1));

  const win32::WideText text = win32::window_text(window);
  if (text.empty()) return;
  RECT caption{px(8), 0, client.right - px(8), metrics.tmHeight};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE | DT_CALCRECT);
  // Widened by 4 to the right, but never closer than 4 to the client's right edge, and by 2 to the
  // left. This is the background that breaks the frame line.
  caption.right = std::min(caption.right + px(4), client.right - px(4));
  caption.left -= px(2);
  FillRect(dc, &caption, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, control.scheme->text_disabled);
  // Moved back so the text itself starts where it was measured.
  caption.left += px(2);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE);
}

// One half of an up-down control: a small gradient face with a triangle.
void paint_arrow_face(HDC dc, const Scheme& scheme, const RECT& face, ButtonState state,
                      int direction, const Metrics& px) {
  const auto index = static_cast<std::size_t>(state);
  // The face is the full gradient with a one-scaled-pixel frame in the state's border colour.
  vertical_gradient(dc, face, scheme.face_top[index], scheme.face_bottom[index]);
  frame(dc, face, scheme.border[index], px(1));
  // direction: 0 up, 1 down, 2 left, 3 right. The triangle is 7 wide and
  // 4 high at 96 DPI (or the transposes), centred in the face.
  const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
  POINT points[3]{};
  switch (direction) {
    case 0:
      // The up arrow at 96 DPI: its base runs from cx - 3 to cx + 3 on row cy + 2, with the apex
      // at cy - 1, so it is 7 pixels wide and 4 high.
      points[0] = {cx - px(3), cy + px(2)};
      points[1] = {cx + px(3), cy + px(2)};
      points[2] = {cx, cy - px(1)};
      break;
    case 1:
      points[0] = {cx - px(3), cy - px(1)};
      points[1] = {cx + px(3), cy - px(1)};
      points[2] = {cx, cy + px(2)};
      break;
    case 2:
      points[0] = {cx + px(2), cy - px(3)};
      points[1] = {cx + px(2), cy + px(3)};
      points[2] = {cx - px(1), cy};
      break;
    // Any direction other than 0, 1 and 2 draws the right-pointing triangle.
    default:
      points[0] = {cx - px(1), cy - px(3)};
      points[1] = {cx - px(1), cy + px(3)};
      points[2] = {cx + px(2), cy};
      break;
  }
  const COLORREF mark = state == ButtonState::disabled ? scheme.text_disabled : scheme.mark;
  const win32::GdiObject<HBRUSH> brush(CreateSolidBrush(mark));
  const win32::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, mark));
  const win32::SelectedObject selected_brush(dc, brush.get());
  const win32::SelectedObject selected_pen(dc, pen.get());
  // Polygon fills with the selected brush and outlines with the one-pixel pen, both in the mark
  // colour, so the edge matches the fill.
  Polygon(dc, points, 3);
}

}  // namespace

// Style 1 is blue and 2 olive; every other value, 0 and negatives included, is silver.
const Scheme& scheme_for(int style) {
  switch (style) {
    case 1:
      return kBlue;
    case 2:
      return kOlive;
    default:
      return kSilver;
  }
}

// Checks the enabled state first, then the standard control's pushed bit, then the hot flag that
// button_message keeps from mouse tracking.
ButtonState push_button_state(const Skinned& control) {
  if (!IsWindowEnabled(control.window)) return ButtonState::disabled;
  const auto state = static_cast<UINT>(SendMessageW(control.window, BM_GETSTATE, 0, 0));
  if ((state & BST_PUSHED) != 0) return ButtonState::pressed;
  return control.hot ? ButtonState::hot : ButtonState::normal;
}

void paint_button_like(const Skinned& control, HDC dc) {
  RECT client{};
  GetClientRect(control.window, &client);
  // An empty or inverted client paints nothing, so no zero-sized canvas is made.
  if (client.right <= 0 || client.bottom <= 0) return;
  switch (control.kind) {
    case Kind::push_button:
      paint_push_button(control, dc, client);
      break;
    case Kind::check_box:
    case Kind::radio_button:
      paint_check_or_radio(control, dc, client);
      break;
    case Kind::group_box:
      paint_group_box(control, dc, client);
      break;
    default:
      break;
  }
}

int edit_frame_line(HWND edit) { return Metrics(edit)(1); }

// The outer line uses the scheme's frame colour. The inner one is the window colour for an
// editable, enabled box and the button face when the box is read-only or disabled.
void paint_edit_frame(const Skinned& control, HDC window_dc) {
  RECT whole{};
  GetWindowRect(control.window, &whole);
  // GetWindowRect gives screen coordinates; moving the rectangle to (0, 0) puts it in the window
  // DC's coordinates.
  OffsetRect(&whole, -whole.left, -whole.top);
  const int line = edit_frame_line(control.window);
  frame(window_dc, whole, control.scheme->frame, line);
  InflateRect(&whole, -line, -line);
  const LONG_PTR style = GetWindowLongPtrW(control.window, GWL_STYLE);
  const bool input = (style & ES_READONLY) == 0 && IsWindowEnabled(control.window);
  frame(window_dc, whole, GetSysColor(input ? COLOR_WINDOW : COLOR_BTNFACE), line);
}

void paint_combo_frame(const Skinned& control, HDC dc) {
  RECT client{};
  GetClientRect(control.window, &client);
  // One 96-DPI pixel at the combo's DPI, used for each of the two rings.
  const int line = Metrics(control.window)(1);
  frame(dc, client, control.scheme->frame, line);
  InflateRect(&client, -line, -line);
  frame(dc, client, GetSysColor(IsWindowEnabled(control.window) ? COLOR_WINDOW : COLOR_BTNFACE),
        line);
}

void paint_up_down(const Skinned& control, HDC target) {
  RECT client{};
  GetClientRect(control.window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  const Canvas canvas(target, client.right, client.bottom);
  const HDC dc = canvas.get();
  parent_background(control.window, dc, client);

  // UDS_HORZ splits the control into left and right halves; otherwise it splits into top and
  // bottom.
  const bool horizontal = (GetWindowLongPtrW(control.window, GWL_STYLE) & UDS_HORZ) != 0;
  RECT first = client, second = client;
  if (horizontal) {
    // The halves come from integer division: a vertical control 30 high gives faces 0 to 15 and 15
    // to 30, and one 31 high gives 0 to 15 and 15 to 31.
    first.right = second.left = client.right / 2;
  } else {
    first.bottom = second.top = client.bottom / 2;
  }
  // The half under the mouse is hot, or pressed while the control holds
  // the mouse with the left button down.
  POINT cursor{};
  // The cursor is read at paint time, so the highlighted half follows the mouse whenever the
  // control repaints.
  GetCursorPos(&cursor);
  ScreenToClient(control.window, &cursor);
  const bool enabled = IsWindowEnabled(control.window) != FALSE;
  // Pressed needs both the mouse capture and the left button down at this moment, shown by the
  // high bit of GetKeyState.
  const bool pressing = GetCapture() == control.window && (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  // Outside a face the half is normal. Inside it, pressing wins, and hot also needs the record's
  // hot flag.
  const auto state_of = [&](const RECT& face) {
    if (!enabled) return ButtonState::disabled;
    if (!PtInRect(&face, cursor)) return ButtonState::normal;
    if (pressing) return ButtonState::pressed;
    return control.hot ? ButtonState::hot : ButtonState::normal;
  };
  const Metrics px(control.window);
  // Direction codes are 2 left and 3 right for horizontal, 0 up and 1 down for vertical; the first
  // face gets the left or up arrow.
  paint_arrow_face(dc, *control.scheme, first, state_of(first), horizontal ? 2 : 0, px);
  paint_arrow_face(dc, *control.scheme, second, state_of(second), horizontal ? 3 : 1, px);
  canvas.copy_to_target();
}

}  // namespace kalvoro::skin::detail
