// The characters a single-line edit box cannot hold never reach MainWindow's
// boxes, while the keys that make them still do, and the boxes' own
// commands keep working. Wine's edit control drops those characters
// quietly; Windows' beeps at them or types them as hidden characters, so
// what counts is what reaches the edit control itself. The window is built
// in this process by the program's own code, skin included, and fed real
// key strokes through the program's pre-processing and the system's
// translation, as its event loop does. A spy sits at the very bottom of each
// box's procedure chain, under every subclass of the program's: the edit
// class's procedure is replaced for this process before the window is made.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "model/skin_switch.h"
#include "model/window_definition.h"
#include "skin/skin.h"
#include "tests/windows/e2e_driver.h"

namespace kalvoro::app {
namespace {

using e2e::text_of;

// Posted to a box after a key stroke: once the spy sees it, every message
// the stroke made has been delivered.
constexpr UINT kSettled = WM_APP + 17;

struct Seen {
  HWND window;
  UINT message;
  WPARAM code;
};
std::vector<Seen> g_seen;
WNDPROC g_edit_procedure = nullptr;

LRESULT CALLBACK spy(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case kSettled:
      g_seen.push_back({window, message, wparam});
      break;
    default:
      break;
  }
  return CallWindowProcW(g_edit_procedure, window, message, wparam, lparam);
}

bool unheld(WPARAM character) {
  return character == '\t' || character == '\r' || character == '\n' || character == 0x1B ||
         character == 0x7F;
}

std::wstring clipboard_text() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<no clipboard>";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

class BoxCharactersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The spy becomes the edit class's procedure for the boxes made from
    // now on; the window that carries the change keeps the old one.
    const HWND carrier = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
    ASSERT_NE(carrier, nullptr);
    g_edit_procedure = reinterpret_cast<WNDPROC>(
        SetClassLongPtrW(carrier, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&spy)));
    DestroyWindow(carrier);
    ASSERT_NE(g_edit_procedure, nullptr);
  }
  static void TearDownTestSuite() {
    const HWND carrier = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
    SetClassLongPtrW(carrier, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_edit_procedure));
    DestroyWindow(carrier);
  }

  void SetUp() override {
    e2e::reset_keyboard();
    model::attach_skin_service(&skin::apply_skin);
    ASSERT_TRUE(load_main_window(window_));
    ASSERT_TRUE(e2e::bring_to_front(window_.hwnd()));
    for (int i = 0; i < model::kControlCount; ++i) {
      if (model::controls()[static_cast<std::size_t>(i)].kind == model::ControlKind::edit_box) {
        ASSERT_EQ(GetClassLongPtrW(box(i), GCLP_WNDPROC), reinterpret_cast<LONG_PTR>(&spy))
            << "the spy is not under " << model::controls()[static_cast<std::size_t>(i)].name;
      }
    }
  }
  void TearDown() override {
    e2e::reset_keyboard();
    DestroyWindow(window_.hwnd());
    skin::apply_skin(0);
    model::attach_skin_service(nullptr);
    // The window's quit request, and anything else left for this thread.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  HWND box(int index) const {
    HWND child = GetWindow(window_.hwnd(), GW_CHILD);
    for (int i = 0; i < index && child != nullptr; ++i) child = GetWindow(child, GW_HWNDNEXT);
    return child;
  }
  HWND box(const char* name) const { return box(model::control_index(name)); }

  // Delivers this thread's messages as the program's event loop does, until
  // `done` holds; false when it does not within a limit that only tells a
  // hang.
  bool deliver_until(const std::function<bool()>& done) {
    const ULONGLONG end = GetTickCount64() + 10000;
    for (;;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT || window_.preprocess(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (done()) return true;
      if (GetTickCount64() > end) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  bool seen(HWND window, UINT message, WPARAM code) const {
    for (const Seen& s : g_seen) {
      if (s.window == window && s.message == message && s.code == code) return true;
    }
    return false;
  }

  // Presses `key` with `modifiers` held in the focused `target` and
  // delivers everything the stroke makes: the last key let go has come
  // up, and a message posted after that has reached the box.
  void stroke(HWND target, WORD key, std::initializer_list<WORD> modifiers = {}) {
    const WORD last = modifiers.size() == 0 ? key : *(modifiers.end() - 1);
    g_seen.clear();
    e2e::press(key, modifiers);
    ASSERT_TRUE(deliver_until([&] {
      return seen(target, WM_KEYUP, last) || seen(target, WM_SYSKEYUP, last);
    })) << "the stroke never came up";
    PostMessageW(target, kSettled, 0, 0);
    ASSERT_TRUE(deliver_until([&] { return seen(target, kSettled, 0); }));
  }

  MainWindow window_;
};

// Each key that makes an unheld character, with and without modifiers, in an
// input box (编辑框1, whose key-down event has a handler) and a result box:
// the key comes to the box as a key, its character does not, and the text
// stays as it was. Tab, Shift+Tab and Esc alone are the window's own keys,
// and Alt+Tab, Alt+Esc and Ctrl+Esc the system's.
TEST_F(BoxCharactersTest, KeysOfUnheldCharactersReachTheBoxOnlyAsKeys) {
  struct Stroke {
    const char* what;
    WORD key;
    std::initializer_list<WORD> modifiers;
  };
  const Stroke strokes[] = {
      {"Enter", VK_RETURN, {}},
      {"Shift+Enter", VK_RETURN, {VK_SHIFT}},
      {"Ctrl+Enter", VK_RETURN, {VK_CONTROL}},
      {"Ctrl+Shift+Enter", VK_RETURN, {VK_CONTROL, VK_SHIFT}},
      {"Alt+Enter", VK_RETURN, {VK_MENU}},
      {"Ctrl+Tab", VK_TAB, {VK_CONTROL}},
      {"Ctrl+Shift+Tab", VK_TAB, {VK_CONTROL, VK_SHIFT}},
      {"Shift+Esc", VK_ESCAPE, {VK_SHIFT}},
      {"Ctrl+Backspace", VK_BACK, {VK_CONTROL}},
      {"Ctrl+Shift+Backspace", VK_BACK, {VK_CONTROL, VK_SHIFT}},
      {"Ctrl+I", 'I', {VK_CONTROL}},
      {"Ctrl+M", 'M', {VK_CONTROL}},
      {"Ctrl+J", 'J', {VK_CONTROL}},
      {"Ctrl+[", VK_OEM_4, {VK_CONTROL}},
  };
  for (const char* name : {"编辑框1", "编辑框4"}) {
    const HWND target = box(name);
    ASSERT_NE(target, nullptr);
    SetFocus(target);
    ASSERT_EQ(GetFocus(), target);
    for (const Stroke& s : strokes) {
      SCOPED_TRACE(std::string(name) + ", " + s.what);
      SetWindowTextW(target, L"12");
      SendMessageW(target, EM_SETSEL, 2, 2);
      stroke(target, s.key, s.modifiers);
      const bool as_key = seen(target, WM_KEYDOWN, s.key) || seen(target, WM_SYSKEYDOWN, s.key);
      EXPECT_TRUE(as_key) << "the key did not reach the box";
      for (const Seen& seen_message : g_seen) {
        if (seen_message.message != WM_CHAR && seen_message.message != WM_SYSCHAR) continue;
        EXPECT_FALSE(unheld(seen_message.code))
            << "character 0x" << std::hex << seen_message.code << " reached the box";
      }
      EXPECT_EQ(text_of(target), L"12");
      EXPECT_EQ(GetFocus(), target);
    }
  }
  // Wine's translation makes no character of Ctrl+Backspace, Ctrl+Tab or
  // Ctrl+Shift+Enter; Windows' makes 0x7F, '\t' and '\n'. Each character
  // posted to the box as the translation posts it, and sent to it as an
  // input method or another program may send it: the same.
  const HWND target = box("编辑框2");
  for (const WPARAM character :
       {WPARAM{'\t'}, WPARAM{'\r'}, WPARAM{'\n'}, WPARAM{0x1B}, WPARAM{0x7F}}) {
    SCOPED_TRACE(character);
    g_seen.clear();
    PostMessageW(target, WM_CHAR, character, 1);
    PostMessageW(target, kSettled, 0, 0);
    ASSERT_TRUE(deliver_until([&] { return seen(target, kSettled, 0); }));
    SendMessageW(target, WM_CHAR, character, 1);
    SendMessageW(target, WM_SYSCHAR, character, 1 | (1 << 29));
    SendMessageW(target, WM_IME_CHAR, character, 1);
    EXPECT_EQ(g_seen.size(), 1u) << "the character reached the box";
    EXPECT_EQ(text_of(target), L"");
  }
}

// Backspace, and Ctrl+A, C, X, V and Z, which come as the characters 0x08,
// 0x01, 0x03, 0x18, 0x16 and 0x1A, still reach the box and do their work.
TEST_F(BoxCharactersTest, BackspaceAndTheEditingKeysStillWork) {
  const HWND target = box("编辑框2");
  SetFocus(target);
  ASSERT_EQ(GetFocus(), target);
  const auto expect_text = [&](const wchar_t* expected, const char* after) {
    EXPECT_EQ(text_of(target), expected) << "after " << after;
  };
  SetWindowTextW(target, L"123");
  SendMessageW(target, EM_SETSEL, 3, 3);
  stroke(target, VK_BACK);
  expect_text(L"12", "Backspace");
  EXPECT_TRUE(seen(target, WM_CHAR, 0x08));

  // Ctrl+A's character reaches the box, which selects everything with it
  // on Windows; Wine's box does not, so the selection is made here.
  stroke(target, 'A', {VK_CONTROL});
  EXPECT_TRUE(seen(target, WM_CHAR, 0x01));
  SendMessageW(target, EM_SETSEL, 0, -1);
  stroke(target, 'C', {VK_CONTROL});
  EXPECT_EQ(clipboard_text(), L"12") << "after Ctrl+A, Ctrl+C";
  stroke(target, 'X', {VK_CONTROL});
  expect_text(L"", "Ctrl+X");
  stroke(target, 'V', {VK_CONTROL});
  expect_text(L"12", "Ctrl+V");
  // A fresh text, so that the undo takes back the paste alone.
  SetWindowTextW(target, L"34");
  SendMessageW(target, EM_SETSEL, 2, 2);
  stroke(target, 'V', {VK_CONTROL});
  expect_text(L"3412", "Ctrl+V");
  stroke(target, 'Z', {VK_CONTROL});
  expect_text(L"34", "Ctrl+Z");
}

}  // namespace
}  // namespace kalvoro::app
