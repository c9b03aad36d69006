/*
 * Drives a separately running copy of the program from outside, through Win32 calls only. App
 * launches the exe with CreateProcessW and finds its main window among the process's top-level
 * windows. It then reads children, focus and text with time-limited SendMessageTimeoutW calls.
 * Input goes through SendInput and so reaches whatever window is in the foreground, which is why
 * start_program releases modifiers and brings the window forward before returning. Every wait
 * polls through wait_until, and wait_main_window must succeed before children, control or
 * wait_painted, since they all use the main_ it stores.
 */
#include "tests/windows/e2e_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "calc/text.h"
#include "model/window_definition.h"
#include "tests/windows/screen_capture.h"
#include "tools/process_window.h"

namespace kalvoro::e2e {

namespace {

constexpr auto kWindowClass = model::widened(model::kWindowClass);
// Sleep between two checks of a wait_until predicate.
constexpr DWORD kPollMs = 5;
// Limit for each cross-process message, so a hung program yields a failed send instead of blocking
// the test.
constexpr UINT kSendLimitMs = 2000;
// Pause between the steps of a click.
constexpr DWORD kPressMs = 15;

// SendInput takes a non-const array, so the list is copied first; the events of one call go in as
// one batch, not interleaved with other input.
void send(std::initializer_list<INPUT> inputs) {
  std::vector<INPUT> list(inputs);
  SendInput(static_cast<UINT>(list.size()), list.data(), sizeof(INPUT));
}

INPUT key_input(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  // The scan code is derived from the virtual key, so each event carries both.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  DWORD flags = up ? KEYEVENTF_KEYUP : 0;
  // The navigation block's End and Home, not the keypad's.
  if (key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT || key == VK_NUMLOCK) {
    flags |= KEYEVENTF_EXTENDEDKEY;
  }
  input.ki.dwFlags = flags;
  return input;
}

}  // namespace

// The deadline is fixed once; after it passes, one last check lets a condition that came true
// during the final sleep still count. With the default 5000 ms that is roughly a thousand checks.
bool wait_until(const std::function<bool()>& done, DWORD limit_ms) {
  const ULONGLONG end = GetTickCount64() + limit_ms;
  while (!done()) {
    if (GetTickCount64() > end) return done();
    Sleep(kPollMs);
  }
  return true;
}

// Two passes: the first call, with no buffer, returns the length n, and the second fills a string
// of exactly n units.
std::wstring from_gbk(const std::string& gbk) {
  if (gbk.empty()) return {};
  const int n =
      MultiByteToWideChar(kTextCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kTextCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), n);
  return wide;
}

// Same two-pass sizing as from_gbk, in the other direction.
std::string to_gbk(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(kTextCodePage, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string gbk(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), gbk.data(), n,
                      nullptr, nullptr);
  return gbk;
}

std::wstring program_from_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::string path = value;
  // A Linux path such as /opt/k/app.exe becomes Z:\opt\k\app.exe once the slashes are turned
  // below.
  if (path.front() == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // With length -1 the count n includes the terminating null, which the resize to n - 1 drops.
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  wide.resize(static_cast<std::size_t>(n - 1));
  return wide;
}

App::App(const std::wstring& program, const std::wstring& failure, const std::wstring& arguments) {
  // Set in this process's environment so the child, created with a null environment block,
  // inherits it; nullptr removes the variable.
  SetEnvironmentVariableW(L"KALVORO_INJECT_FAILURE", failure.empty() ? nullptr : failure.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The program path is quoted so a path with spaces stays one argument; CreateProcessW may write
  // into the command line, hence the mutable buffer.
  std::wstring command = L"\"" + program + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process_)) {
    // If CreateProcessW fails, process_ stays zeroed and the destructor returns at once.
    WaitForInputIdle(process_.hProcess, 10000);
  }
  // Cleared again so a later start without a failure does not inherit this one.
  SetEnvironmentVariableW(L"KALVORO_INJECT_FAILURE", nullptr);
}

std::unique_ptr<App> start_program(const std::wstring& arguments) {
  const std::wstring program = program_from_environment("KALVORO_EXE");
  if (program.empty()) {
    ADD_FAILURE() << "KALVORO_EXE is not set";
    return nullptr;
  }
  // Releases modifiers first, so a Shift or Ctrl left down by an earlier test cannot change the
  // keys a test sends.
  reset_keyboard();
  auto app = std::make_unique<App>(program, L"", arguments);
  if (app->wait_main_window() == nullptr) {
    ADD_FAILURE() << "no window";
    return nullptr;
  }
  if (app->children().size() != std::size_t{model::kControlCount}) {
    ADD_FAILURE() << "the window has " << app->children().size() << " controls";
    return nullptr;
  }
  if (!bring_to_front(app->main_window())) {
    ADD_FAILURE() << "the window does not come to the foreground";
    return nullptr;
  }
  return app;
}

App::~App() {
  if (process_.hProcess == nullptr) return;
  // A zero wait returns WAIT_TIMEOUT only while the process still runs; a process that already
  // ended is not terminated.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND App::top_window(const wchar_t* class_name) const {
  return tools::find_top_window([&](HWND window, DWORD owner) {
    return owner == pid() && tools::has_class(window, class_name);
  });
}

int App::count_top_windows(const wchar_t* class_name) const {
  int count = 0;
  // The predicate always returns false, so every top-level window is visited and counted.
  tools::find_top_window([&](HWND window, DWORD owner) {
    count += owner == pid() && tools::has_class(window, class_name) ? 1 : 0;
    return false;  // on to the next
  });
  return count;
}

HWND App::main_window_now() const { return top_window(kWindowClass.c_str()); }

HWND App::wait_main_window(DWORD limit_ms) {
  // main_ is assigned inside the predicate, so it keeps the last lookup: the window, or nullptr on
  // timeout.
  wait_until([&] { return (main_ = main_window_now()) != nullptr; }, limit_ms);
  return main_;
}

// Settles only when two consecutive polls capture identical pictures with no paint pending; a
// pending paint or an unanswered send discards the earlier capture, so the comparison starts over.
bool App::wait_painted(DWORD limit_ms) const {
  std::unique_ptr<test::Capture> before;
  return wait_until(
      [&] {
        DWORD_PTR ignored = 0;
        if (test::waits_for_paint(main_) ||
            !SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSendLimitMs, &ignored)) {
          before.reset();
          return false;
        }
        auto now = std::make_unique<test::Capture>(test::window_area(main_));
        const bool settled = before != nullptr && *before == *now;
        before = std::move(now);
        return settled;
      },
      limit_ms);
}

// Walks from the first child through its siblings in z-order.
std::vector<HWND> App::children() const {
  std::vector<HWND> list;
  for (HWND child = GetWindow(main_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    list.push_back(child);
  }
  return list;
}

HWND App::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // dwThreadId is the process's initial thread, whose focus is read here.
  return GetGUIThreadInfo(thread(), &info) ? info.hwndFocus : nullptr;
}

HWND App::control(const std::string& name) const {
  const std::vector<HWND> list = children();
  const int index = model::control_index(name);
  // The table index is used as a position in stacking order, so this relies on the children being
  // stacked in the window definition's order.
  return index >= 0 && static_cast<std::size_t>(index) < list.size()
             ? list[static_cast<std::size_t>(index)]
             : nullptr;
}

HWND App::control(EditBox box) const { return control(model::control_of(box).name); }

DWORD App::wait_exit(DWORD limit_ms) {
  // If the process is still running after the limit, status keeps STILL_ACTIVE.
  WaitForSingleObject(process_.hProcess, limit_ms);
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

std::wstring text_of(HWND window) {
  std::array<wchar_t, 512> buffer{};
  DWORD_PTR copied = 0;
  // 512 units hold 511 characters plus the terminator; copied excludes the terminator.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(),
                           reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, kSendLimitMs,
                           &copied)) {
    return L"<no answer>";
  }
  return std::wstring(buffer.data(), copied);
}

std::wstring whole_text_of(HWND window, UINT limit_ms) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, limit_ms, &length)) {
    return L"<no answer>";
  }
  // One unit more for the terminator; the text may change between the two messages, so the result
  // is cut to what was actually copied.
  std::wstring buffer(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(),
                           reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL, limit_ms,
                           &copied)) {
    return L"<no answer>";
  }
  buffer.resize(copied);
  return buffer;
}

bool put_on_clipboard(const std::wstring& text) {
  // The clipboard may still be held for a moment by the program's last paste.
  if (!wait_until([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) return false;
  EmptyClipboard();
  // The byte count includes the terminating null, which CF_UNICODETEXT requires.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool placed = false;
  if (block != nullptr) {
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    // Once SetClipboardData succeeds, the clipboard owns block, so it is freed only on failure.
    if (!placed) GlobalFree(block);  // the clipboard did not take it over
  }
  CloseClipboard();
  return placed;
}

void set_text(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, kSendLimitMs, &result);
}

std::pair<DWORD, DWORD> selection_of(HWND edit) {
  DWORD_PTR packed = 0;
  SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kSendLimitMs, &packed);
  // EM_GETSEL packs the selection start in the low word and the end in the high word.
  return {LOWORD(packed), HIWORD(packed)};
}

void type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE, wScan carries the UTF-16 unit and wVk stays 0, so the keyboard
    // layout plays no part; a surrogate pair goes as two units.
    down.ki.wScan = c;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    send({down, up});
  }
}

void press(WORD key, std::initializer_list<WORD> modifiers) {
  // Each modifier goes down, then the key down and up in one batch, then the modifiers are
  // released in the same order.
  for (WORD m : modifiers) send({key_input(m, false)});
  send({key_input(key, false), key_input(key, true)});
  for (WORD m : modifiers) send({key_input(m, true)});
}

void click(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Absolute moves use a 0..65535 scale across the screen: on a 1920-wide screen, x 959 gives 959
  // * 65535 / 1919 = 32750.
  move.mi.dx = screen.x * 65535 / (width - 1);
  move.mi.dy = screen.y * 65535 / (height - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // The button events carry the place too. Under Wine each move of the
  // pointer also moves the X pointer, and the program's thread hears of that
  // as an X motion event, which it turns into a move of the pointer back to
  // where the X pointer was. A program still busy with the previous click
  // (or with laying out a long text) reads that event late: the pointer
  // then jumps back to the previous click's place, and a press without a
  // place of its own lands there, on the previous control.
  INPUT down = move;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  INPUT up = move;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // As a hand does it: the pointer arrives first, then the button goes down
  // and, a moment later, up. A press sent in the same instant as the move
  // can reach the window that was under the pointer before.
  send({move});
  // The wait's result is ignored; the press goes ahead after kSendLimitMs even if the pointer
  // never arrived.
  wait_until(
      [&] {
        POINT at{};
        return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
      },
      kSendLimitMs);
  Sleep(kPressMs);
  send({down});
  Sleep(kPressMs);
  send({up});
}

POINT centre_of(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  // Integer halves of the window rectangle, in screen coordinates.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void reset_keyboard() {
  // A key-up is sent for each modifier whether or not it is down.
  for (int m : {VK_SHIFT, VK_CONTROL, VK_MENU}) send({key_input(static_cast<WORD>(m), true)});
}

bool bring_to_front(HWND window) {
  // SetForegroundWindow is retried on every poll until the window is in front or the default 5000
  // ms pass.
  return wait_until([&] {
    if (GetForegroundWindow() == window) return true;
    SetForegroundWindow(window);
    return false;
  });
}

}  // namespace kalvoro::e2e
