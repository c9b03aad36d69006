// The long-text comparison's driver (tools/longtext-bench.sh). Starts a
// program, puts one long text into one of its edit boxes with WM_SETTEXT,
// then clicks for real, as a hand does: into the edit box, then on the
// button that reads it. Prints the times in milliseconds:
//   set     WM_SETTEXT of the long text until the program has answered and
//           repainted
//   focus   real click into the edit box (from the press) until it has the
//           focus and the program has answered and repainted
//   click   real click on the button (from the press) until the result box
//           has been written and the program has answered and repainted
//   bm      BM_CLICK sent to the button, until the result is written and
//           the program has answered and repainted; after the first the
//           focus is on the button already, so this is the handler with
//           the long text in place and no focus change
// Each of the last three is given as the median of <clicks> and, in
// brackets, the smallest and largest. A press lasts 15 ms (the button goes
// up 15 ms after it went down), part of every focus and click time. Every
// single time also goes to stderr as it is measured, to follow a slow run.
//
// Usage: longtext_driver <layout> <characters> <digits|letters> <clicks>
//                        <program> [words for the program's command line]
// <layout> names the controls: "kalvoro" (编辑框1, 按钮1, 编辑框4 by their
// identifiers) or "plain" (plain_edit.exe: 1, 2, 3).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/window_definition.h"
#include "tools/process_window.h"

namespace {

constexpr UINT kLimitMs = 600000;
constexpr DWORD kPressMs = 15;
constexpr int kFirstControlId = 1000;  // kalvoro's control identifiers: index + 1000

struct Layout {
  int edit, button, result;
};

double now_ms() {
  LARGE_INTEGER t{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, &result) != 0;
}

// Waits until the program has served everything the last action caused,
// its repainting included: a WM_NULL is answered before the edit box's
// WM_PAINT (painting waits for an empty queue), so the update regions of
// the window and its children are polled too.
void settle(HWND main) {
  answers(main);
  const ULONGLONG end = GetTickCount64() + kLimitMs;
  for (;;) {
    bool pending = GetUpdateRect(main, nullptr, FALSE) != FALSE;
    for (HWND child = GetWindow(main, GW_CHILD); child != nullptr && !pending;
         child = GetWindow(child, GW_HWNDNEXT)) {
      pending = GetUpdateRect(child, nullptr, FALSE) != FALSE;
    }
    if (!pending || GetTickCount64() > end) break;
    Sleep(1);
  }
  answers(main);
}

std::wstring short_text_of(HWND window) {
  wchar_t buffer[256]{};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                      kLimitMs, &copied);
  return std::wstring(buffer, copied);
}

void set_text(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      kLimitMs, &result);
}

void send_mouse(DWORD flags, POINT at = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &input, sizeof input);
}

// A real click at the centre of `window`; returns the time of the press.
double click(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  send_mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
  for (int i = 0; i < 400; ++i) {
    POINT p{};
    if (GetCursorPos(&p) && p.x == at.x && p.y == at.y) break;
    Sleep(5);
  }
  Sleep(kPressMs);
  const double pressed = now_ms();
  send_mouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(kPressMs);
  send_mouse(MOUSEEVENTF_LEFTUP);
  return pressed;
}

HWND focus_of(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

template <typename Done>
bool wait_for(Done done) {
  const ULONGLONG end = GetTickCount64() + kLimitMs;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(1);
  }
  return true;
}

// Progress on stderr, for a run that seems to hang.
void stage(const char* what, double ms) {
  std::fprintf(stderr, "%s %.1f ms\n", what, ms);
  std::fflush(stderr);
}

// "median (smallest-largest)" of a non-empty list.
std::string summary(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", values[values.size() / 2], values.front(),
                values.back());
  return text;
}

// The program's main window, once its controls exist.
HWND main_window_of(DWORD pid) { return kalvoro::tools::visible_window_of(pid, true); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: longtext_driver kalvoro|plain <characters> digits|letters <clicks> "
                 "<program> [words]\n");
    return 2;
  }
  const std::wstring layout_name = argv[1];
  const auto length = static_cast<std::size_t>(_wtoi(argv[2]));
  const bool digits = std::wstring(argv[3]) == L"digits";
  const int clicks = std::max(1, _wtoi(argv[4]));
  Layout layout{1, 2, 3};
  if (layout_name == L"kalvoro") {
    layout = {kFirstControlId + kalvoro::model::control_index("编辑框1"),
              kFirstControlId + kalvoro::model::control_index("按钮1"),
              kFirstControlId + kalvoro::model::control_index("编辑框4")};
  }
  std::wstring command = L"\"" + std::wstring(argv[5]) + L"\"";
  for (int i = 6; i < argc; ++i) command += L" " + std::wstring(argv[i]);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[5], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start the program\n");
    return 1;
  }
  WaitForInputIdle(process.hProcess, 10000);
  HWND main = nullptr;
  wait_for([&] { return (main = main_window_of(process.dwProcessId)) != nullptr; });
  const HWND edit = GetDlgItem(main, layout.edit);
  const HWND button = GetDlgItem(main, layout.button);
  const HWND result = GetDlgItem(main, layout.result);
  if (edit == nullptr || button == nullptr || result == nullptr) {
    std::fprintf(stderr, "controls not found\n");
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  for (int i = 0; i < 100 && GetForegroundWindow() != main; ++i) {
    SetForegroundWindow(main);
    Sleep(10);
  }

  std::wstring text(length, L'\0');
  const wchar_t* alphabet = digits ? L"1234567890" : L"abcdefghij";
  for (std::size_t i = 0; i < length; ++i) text[i] = alphabet[i % 10];

  double start = now_ms();
  set_text(edit, text);
  settle(main);
  const double set_ms = now_ms() - start;
  stage("set", set_ms);

  std::vector<double> focus_ms, click_ms, bm_ms;
  bool right = true;
  for (int i = 0; i < clicks; ++i) {
    start = click(edit);
    wait_for([&] { return focus_of(process.dwThreadId) == edit; });
    settle(main);
    focus_ms.push_back(now_ms() - start);
    stage("focus", focus_ms.back());

    set_text(result, L"");
    settle(main);
    start = click(button);
    wait_for([&] { return !short_text_of(result).empty(); });
    settle(main);
    click_ms.push_back(now_ms() - start);
    stage("click", click_ms.back());
  }
  // BM_CLICK runs the button's press and release inside the program.
  click(edit);
  wait_for([&] { return focus_of(process.dwThreadId) == edit; });
  settle(main);
  for (int i = 0; i < clicks; ++i) {
    set_text(result, L"");
    settle(main);
    start = now_ms();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kLimitMs, &ignored);
    wait_for([&] { return !short_text_of(result).empty(); });
    settle(main);
    bm_ms.push_back(now_ms() - start);
    stage("bm", bm_ms.back());
  }
  const std::wstring last = short_text_of(result);
  if (layout_name == L"plain") right = last == std::to_wstring(length);

  std::printf("%zu %s: set %.0f, focus %s, click %s, bm %s ms; result %ls%s\n", length,
              digits ? "digits" : "letters", set_ms, summary(focus_ms).c_str(),
              summary(click_ms).c_str(), summary(bm_ms).c_str(), last.c_str(),
              right ? "" : " (WRONG)");
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 5000) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return right ? 0 : 1;
}
