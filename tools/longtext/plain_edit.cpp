// The yardstick of the long-text comparison (tools/longtext-bench.sh): one
// standard edit box, one push button and one read-only result box, nothing
// else. A click on the button reads the whole text of the edit box
// (WM_GETTEXTLENGTH, WM_GETTEXT) and writes its length into the result box,
// as a row's handler reads its boxes and writes its result.
//
// Command-line words choose the variant:
//   centre  the edit box is centred (ES_CENTER), as kalvoro's boxes are
//   font    the boxes use the font of kalvoro's input boxes, made by its
//           look from the window table, instead of the system font
//   skin    the skinning service restyles the controls (silver scheme)
// The controls have the identifiers 1 (edit box), 2 (button), 3 (result).
#include <windows.h>

#include <memory>
#include <string>

#include "calc/boxes.h"
#include "model/skin_switch.h"
#include "model/window_definition.h"
#include "skin/skin.h"
#include "ui/window_look.h"

namespace {

constexpr int kEditId = 1;
constexpr int kButtonId = 2;
constexpr int kResultId = 3;

HWND edit_box = nullptr;
HWND result_box = nullptr;

void on_click() {
  const auto length = SendMessageW(edit_box, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied =
      SendMessageW(edit_box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  SetWindowTextW(result_box, std::to_wstring(copied).c_str());
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kButtonId && HIWORD(wparam) == BN_CLICKED) on_click();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// A child window at the place and size the window table gives `control`.
HWND create_at(const kalvoro::model::ControlDef& control, DWORD ex_style, const wchar_t* class_name,
               const wchar_t* text, DWORD style, int id, HWND parent, HINSTANCE instance) {
  return CreateWindowExW(ex_style, class_name, text, WS_CHILD | WS_VISIBLE | style, control.left,
                         control.top, control.width, control.height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

bool has_word(const wchar_t* command_line, const wchar_t* word) {
  return command_line != nullptr && wcsstr(command_line, word) != nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show) {
  const bool centre = has_word(command_line, L"centre");
  const bool own_font = has_word(command_line, L"font");
  namespace model = kalvoro::model;
  if (has_word(command_line, L"skin")) {
    kalvoro::skin::apply_skin(model::style_number(model::kWindowSkin));
  }

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"PlainEditWindow";
  if (RegisterClassExW(&wc) == 0) return 1;
  const HWND window =
      CreateWindowExW(0, wc.lpszClassName, L"Plain edit", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                      CW_USEDEFAULT, CW_USEDEFAULT, model::kMainWindow.width,
                      model::kMainWindow.height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  // At the places and sizes of kalvoro's 编辑框1, 按钮1 and 编辑框4.
  const int button_index = model::control_index("按钮1");
  if (button_index < 0) return 1;
  const DWORD align = centre ? ES_CENTER : ES_LEFT;
  edit_box = create_at(model::control_of(kalvoro::EditBox::编辑框1), WS_EX_STATICEDGE, L"EDIT", L"",
                       WS_TABSTOP | ES_AUTOHSCROLL | align, kEditId, window, instance);
  const HWND button = create_at(model::controls()[static_cast<std::size_t>(button_index)], 0,
                                L"BUTTON", L"Go", WS_TABSTOP, kButtonId, window, instance);
  result_box = create_at(model::control_of(kalvoro::EditBox::编辑框4), WS_EX_STATICEDGE, L"EDIT",
                         L"", ES_AUTOHSCROLL | ES_READONLY | align, kResultId, window, instance);
  if (edit_box == nullptr || button == nullptr || result_box == nullptr) return 1;
  SendMessageW(edit_box, EM_SETLIMITTEXT, 0, 0);
  std::unique_ptr<kalvoro::ui::WindowLook> look;
  if (own_font) {
    look = std::make_unique<kalvoro::ui::WindowLook>();
    const HFONT font = look->font_for(model::control_of(kalvoro::EditBox::编辑框1));
    for (HWND box : {edit_box, result_box}) {
      SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  ShowWindow(window, show);
  SetFocus(edit_box);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
