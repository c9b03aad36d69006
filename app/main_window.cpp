#include "app/main_window.h"

#include <algorithm>
#include <span>

#include "app/failure_injection.h"
#include "app/resource.h"
#include "fpu/evaluation_rule.h"
#include "model/client_area.h"
#include "model/dispatch.h"
#include "model/keys.h"
#include "model/scale.h"
#include "ui/accessible_name.h"
#include "ui/box_characters.h"
#include "win32/dpi.h"

namespace kalvoro::app {

namespace {

using model::ControlDef;
using model::ControlKind;
using model::Event;

// Control identifiers: the definition index plus this base.
constexpr int kFirstControlId = 1000;

// A fixed single frame with a caption, the system menu and the close button
// only: no minimise or maximise box, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// The size of the window's icon image.
constexpr int kIconSize = 32;

constexpr auto kClassName = model::widened(model::kWindowClass);

struct ChildClass {
  LPCWSTR name;
  DWORD style;
  DWORD ex_style;
};

ChildClass child_class(const ControlDef& control) {
  switch (control.kind) {
    case ControlKind::label:
      // Labels paint themselves (WM_DRAWITEM) and never take the focus.
      return {L"STATIC", SS_OWNERDRAW, 0};
    case ControlKind::edit_box:
      // Single line, scrolling sideways as typed, aligned as the table says;
      // a thin sunken edge.
      return {L"EDIT",
              WS_TABSTOP | ES_AUTOHSCROLL |
                  static_cast<DWORD>(control.look.text->align == model::Align::centre ? ES_CENTER
                                                                                      : ES_LEFT) |
                  static_cast<DWORD>(control.read_only ? ES_READONLY : 0),
              WS_EX_STATICEDGE};
    case ControlKind::button:
      // Plain push buttons: none is the default button.
      return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
  }
  return {L"STATIC", 0, 0};
}

const ControlDef& definition(int index) {
  return model::controls()[static_cast<std::size_t>(index)];
}

// The window's outer size at `dpi`. model::kMainWindow's outer size holds
// the caption and frame at 96 DPI; what it leaves inside them is the client
// area, unless a large caption or frame would cut off a control there
// (model::client_area). That client area is scaled, and the caption and
// frame of `dpi` go around it: with the default caption, at 96 DPI, the
// record's own size.
SIZE outer_size(int dpi) {
  const SIZE frame96 = win32::frame_size(kWindowStyle, 0, model::kDefinitionDpi);
  const SIZE frame = win32::frame_size(kWindowStyle, 0, dpi);
  const model::WindowDef& window = model::kMainWindow;
  const model::Size client =
      model::client_area({window.width - frame96.cx, window.height - frame96.cy});
  return {model::scaled(client.width, dpi) + frame.cx,
          model::scaled(client.height, dpi) + frame.cy};
}

// A control's place in the client area of a window at `dpi`.
model::Place place_of(const ControlDef& control, int dpi) {
  return model::scaled(model::Place{control.left, control.top, control.width, control.height}, dpi);
}

// The boxes as a running handler reaches them. Each read and write goes
// into the system, which sends the box and the window messages on the way
// (a write notifies the window of the change), and foreign code may run
// there: each is a foreign call, after which the rule holds again.
class BoxesCalledOut final : public BoxStore {
 public:
  explicit BoxesCalledOut(BoxStore* boxes) : boxes_(boxes) {}
  BoxStore* boxes() const { return boxes_; }

  Text read_text(EditBox box) override {
    const fpu::ForeignCall call;
    return boxes_ != nullptr ? boxes_->read_text(box) : nullptr;
  }
  void write_text(EditBox box, Text text) override {
    const fpu::ForeignCall call;
    if (boxes_ != nullptr) boxes_->write_text(box, text);
  }

 private:
  BoxStore* boxes_;
};

// The one way from the window to a handler (a button's click, a key-down).
// Foreign code on this thread (input methods, hooks, overlays, DLLs that set
// the x87 control word as they load) may have left the floating-point units
// in any state, and may change it again while the handler writes a box: the
// handler runs under the evaluation rule from its first box read to its last
// box write, and the thread gets back the state it had, with no exception
// pending, when it returns.
bool run_handler(int source, Event event, std::span<const std::int32_t> arguments) {
  const fpu::EvaluationScope rule;
  BoxesCalledOut boxes(attach_box_store(nullptr));
  attach_box_store(&boxes);
  const bool ran = model::dispatch_event(source, event, arguments);
  attach_box_store(boxes.boxes());
  return ran;
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
  // Only after a failed start: a closed window is already gone.
  if (hwnd() != nullptr) DestroyWindow(hwnd());
}

bool MainWindow::create(HINSTANCE instance) {
  // Every control is built with its own font and colours, or not at all.
  if (!look_.complete()) return false;
  icon_ = win32::OwnedIcon(static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(KALVORO_ICON), IMAGE_ICON, kIconSize, kIconSize, 0)));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &BaseWindow::window_procedure;
  wc.hInstance = instance;
  wc.hIcon = icon_.get();
  wc.hIconSm = icon_.get();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName.c_str();
  if (!class_.register_class(wc)) return false;

  // Centred on the primary screen, each half truncated toward zero, at the
  // size for the system DPI, which is the primary screen's.
  const auto centred = [](SIZE size) {
    return model::centred_origin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 size.cx, size.cy);
  };
  SIZE size = outer_size(win32::system_dpi());
  model::Point origin = centred(size);
  const ui::WideText title = ui::utf16_from_gbk(model::kMainWindow.title);
  if (BaseWindow::create(0, class_.name(), title.c_str(), kWindowStyle, origin.x, origin.y, size.cx,
                         size.cy, instance) == nullptr) {
    return false;
  }
  // Placed again now that the window answers WM_GETMINMAXINFO: during its
  // creation the system's default limits cap it at the size of a smaller
  // screen. And a screen may have another DPI than the system.
  // Fonts of another DPI, if any, go: no control uses them yet.
  if (!look_.set_dpi(win32::window_dpi(hwnd()))) {
    DestroyWindow(hwnd());
    return false;
  }
  size = outer_size(look_.dpi());
  origin = centred(size);
  SetWindowPos(hwnd(), nullptr, origin.x, origin.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (!create_controls(instance)) {
    DestroyWindow(hwnd());
    return false;
  }
  attach_box_store(&boxes_);
  quit_on_destroy_ = true;
  return true;
}

bool MainWindow::create_controls(HINSTANCE instance) {
  const bool refuse = injected_failure() == InjectedFailure::window_creation;
  HWND above = HWND_TOP;
  for (int i = 0; i < model::kControlCount; ++i) {
    const ControlDef& control = definition(i);
    const ChildClass kind = child_class(control);
    const ui::WideText text = ui::utf16_from_gbk(control.text);
    const model::Place place = place_of(control, look_.dpi());
    const HWND child =
        refuse ? nullptr
               : CreateWindowExW(kind.ex_style, kind.name, text.c_str(),
                                 WS_CHILD | WS_VISIBLE | kind.style, place.left, place.top,
                                 place.width, place.height, hwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)),
                                 instance, nullptr);
    if (child == nullptr) return false;
    controls_[static_cast<std::size_t>(i)] = child;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(look_.font_for(control)), FALSE);
    // The boxes set no length limit of their own; an edit control's default
    // (30,000 characters) would cut a long paste short. 0: the largest.
    if (control.kind == ControlKind::edit_box) {
      SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
      // Its name for screen readers; should the subclass fail, the box
      // keeps the name the system infers, and the window works the same.
      ui::give_accessible_name(child, control.accessible_name);
      // No beep and no hidden character from the keys that make characters
      // a single-line box cannot hold; should the subclass fail, the box
      // takes them as the system's box does.
      ui::keep_out_unheld_characters(child);
    }
    // Stacking: each control goes right under the one defined before it.
    SetWindowPos(child, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = child;
  }
  return true;
}

void MainWindow::lay_out_controls() {
  for (int i = 0; i < model::kControlCount; ++i) {
    const HWND child = controls_[static_cast<std::size_t>(i)];
    const model::Place place = place_of(definition(i), look_.dpi());
    // SWP_FRAMECHANGED: a skinned box's frame is as wide as its DPI asks.
    SetWindowPos(child, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(look_.font_for(definition(i))), TRUE);
  }
}

void MainWindow::show() {
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  SetForegroundWindow(hwnd());
  UpdateWindow(hwnd());
}

int MainWindow::control_of(HWND window) const {
  if (window == nullptr) return -1;
  for (int i = 0; i < model::kControlCount; ++i) {
    if (controls_[static_cast<std::size_t>(i)] == window) return i;
  }
  return -1;
}

int MainWindow::focused_control() const { return control_of(GetFocus()); }

bool MainWindow::preprocess(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (hwnd() == nullptr || (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd))) {
    return false;
  }
  const auto virtual_key = static_cast<std::uint32_t>(message.wParam);
  const std::int32_t modifiers =
      model::modifier_state_of(virtual_key, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                               GetKeyState(VK_MENU) < 0);
  // The window's own keys come first and are consumed.
  switch (model::window_key(virtual_key, modifiers)) {
    case model::WindowKey::next_control:
      move_focus(+1);
      return true;
    case model::WindowKey::previous_control:
      move_focus(-1);
      return true;
    case model::WindowKey::close:
      SendMessageW(hwnd(), WM_CLOSE, 0, 0);
      return true;
    case model::WindowKey::none:
      break;
  }
  // Every other key raises the key-down event of the focused control (of
  // the window when none of its controls has the focus).
  const int focused = focused_control();
  const std::array<std::int32_t, 2> arguments{model::key_code_of(virtual_key), modifiers};
  run_handler(focused >= 0 ? focused : model::kMainWindowSource, Event::key_down, arguments);
  // No handler gives a value back, so the key always goes on to the control.
  return false;
}

void MainWindow::move_focus(int step) {
  const auto order = model::focus_order();
  const int count = static_cast<int>(order.size());
  const int focused = focused_control();
  int position = -1;
  for (int i = 0; i < count; ++i) {
    if (order[static_cast<std::size_t>(i)] == focused) position = i;
  }
  // Nothing of ours focused: Tab starts at the first, Shift+Tab at the last.
  const int next = position < 0 ? (step > 0 ? 0 : count - 1) : (position + step + count) % count;
  SetFocus(controls_[static_cast<std::size_t>(order[static_cast<std::size_t>(next)])]);
}

void MainWindow::restore_focus() {
  HWND target = remembered_focus_;
  if (control_of(target) < 0 || !IsWindow(target)) {
    target = controls_[static_cast<std::size_t>(model::focus_order()[0])];
  }
  SetFocus(target);
}

LRESULT MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      on_activate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_SETFOCUS:
      on_set_focus();
      return 0;
    case WM_COMMAND:
      on_command(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CLOSE:
      on_close();
      return 0;
    case WM_DESTROY:
      on_destroy();
      return 0;
    case WM_ERASEBKGND:
      look_.paint_background(hwnd(), reinterpret_cast<HDC>(wparam));
      return 1;
    case WM_DRAWITEM:
      if (on_draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return on_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), message,
                       wparam, lparam);
    case WM_GETMINMAXINFO:
      on_min_max_info(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_GETDPISCALEDSIZE:
      // Moving to a screen of another DPI: the size for that DPI, which the
      // system then suggests with WM_DPICHANGED.
      *reinterpret_cast<SIZE*>(lparam) = outer_size(static_cast<int>(wparam));
      return TRUE;
    case WM_DPICHANGED:
      on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    default:
      break;
  }
  return BaseWindow::handle_message(message, wparam, lparam);
}

void MainWindow::on_activate(bool active) {
  if (!active) {
    // Remember the control that had the focus, to give it back later.
    const HWND focus = GetFocus();
    if (control_of(focus) >= 0) remembered_focus_ = focus;
    return;
  }
  if (!IsIconic(hwnd())) restore_focus();
}

void MainWindow::on_set_focus() {
  // The window itself never keeps the focus: it goes on to its control.
  restore_focus();
}

void MainWindow::on_command(int id, int code) {
  const int index = id - kFirstControlId;
  if (index < 0 || index >= model::kControlCount) return;
  if (code == BN_CLICKED && definition(index).kind == ControlKind::button) {
    run_handler(index, Event::clicked, {});
  }
}

void MainWindow::on_close() {
  // While the fatal failure box is up the window stays on the screen.
  if (model::handlers_stopped()) return;
  DestroyWindow(hwnd());
}

void MainWindow::on_destroy() {
  attach_box_store(nullptr);
  // The quit request, carrying the exit status 0.
  if (quit_on_destroy_) PostQuitMessage(0);
}

bool MainWindow::on_draw_item(const DRAWITEMSTRUCT& item) {
  const int index = static_cast<int>(item.CtlID) - kFirstControlId;
  if (index < 0 || index >= model::kControlCount) return false;
  const ControlDef& control = definition(index);
  if (control.kind != ControlKind::label) return false;
  look_.draw_label(item, control);
  return true;
}

LRESULT MainWindow::on_colour(HDC dc, HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  const int index = control_of(control);
  if (index >= 0 && definition(index).kind == ControlKind::edit_box) {
    return reinterpret_cast<LRESULT>(look_.colour_edit(dc, index));
  }
  return BaseWindow::handle_message(message, wparam, lparam);
}

void MainWindow::on_dpi_changed(int dpi, const RECT& suggested) {
  if (dpi <= 0) return;
  // The old fonts live until every control has the new ones. Without fonts
  // for the new DPI the window stays as it is, laid out for the old one.
  const std::optional<ui::WindowLook::Fonts> old_fonts = look_.set_dpi(dpi);
  if (!old_fonts) return;
  SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  lay_out_controls();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void MainWindow::on_min_max_info(MINMAXINFO& info) const {
  // The system's default limits are the screen's size plus the frame; on a
  // smaller screen they would shrink the window, which keeps its size.
  const SIZE size = outer_size(look_.dpi());
  info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, size.cx);
  info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, size.cy);
  info.ptMaxSize.x = std::max(info.ptMaxSize.x, size.cx);
  info.ptMaxSize.y = std::max(info.ptMaxSize.y, size.cy);
}

}  // namespace kalvoro::app
