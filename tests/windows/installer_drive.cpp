// For the installer tests (installer_test.sh): the user's side of the
// installer and the uninstaller under Wine.
//   start <kalvoro.exe>       starts the program and returns once its window
//                             is up (the program keeps running)
//   close                     closes every Kalvoro window and waits for the
//                             processes to end
//   hold <file> <marker>      keeps <file> open without sharing (so that it
//                             can be neither replaced nor deleted) until
//                             <marker> exists; prints "held" once it is open
//   answer <text> <button>    waits for a message box whose text holds <text>,
//                             prints its text and clicks <button> (2 Cancel,
//                             4 Retry, 0 none); with --close-first, closes
//                             Kalvoro before the click
//   run <program> <arguments> runs <program> with <arguments> (one string,
//                             passed as it is: /D= and _?= take no quotes),
//                             waits for it and prints "status <exit status>"
//                             (Wine's loader passes on only its low byte)
//   wizard                    clicks the installer's or uninstaller's wizard
//                             through to its end, unticking its check boxes
//                             (no program started on finishing), printing
//                             the text of each edit box it shows; a message
//                             box on the way is a failure; with
//                             --until <text>, one whose text holds <text>
//                             ends it (left open for answer)
// Exit status 0 when all of that happened; 1 with the reason otherwise.
// Each wait has a limit that only tells a hang.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "model/window_definition.h"
#include "tools/process_window.h"

namespace {

constexpr DWORD kLimitMs = 60000;
constexpr DWORD kPollMs = 50;
const std::wstring kProgramClass = kalvoro::model::widened(kalvoro::model::kWindowClass).c_str();
constexpr int kMessageText = 0xFFFF;

void print(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
}

int fail(const char* what) {
  std::printf("FAIL: %s (error %lu)\n", what, GetLastError());
  return 1;
}

std::wstring text_of(HWND window) {
  wchar_t text[1024] = L"";
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, nullptr);
  return text;
}

std::wstring class_of(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

std::vector<HWND> top_windows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> descendants(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool is_dialog(HWND window) { return IsWindowVisible(window) && class_of(window) == L"#32770"; }
bool is_message_box(HWND window) {
  return is_dialog(window) && GetDlgItem(window, kMessageText) != nullptr;
}

// The first visible message box whose text holds `fragment`.
HWND message_box(const std::wstring& fragment) {
  for (HWND window : top_windows()) {
    if (is_message_box(window) &&
        text_of(GetDlgItem(window, kMessageText)).find(fragment) != std::wstring::npos) {
      return window;
    }
  }
  return nullptr;
}

// The installer's or uninstaller's wizard: a dialog titled with the
// program's name, with a Next button and no message text.
HWND wizard_window() {
  for (HWND window : top_windows()) {
    if (is_dialog(window) && !is_message_box(window) && GetDlgItem(window, IDOK) != nullptr &&
        text_of(window).find(L"Kalvoro") != std::wstring::npos) {
      return window;
    }
  }
  return nullptr;
}

template <typename Condition>
bool wait_until(Condition condition, DWORD limit_ms = kLimitMs) {
  const ULONGLONG end = GetTickCount64() + limit_ms;
  while (!condition()) {
    if (GetTickCount64() >= end) return false;
    Sleep(kPollMs);
  }
  return true;
}

HWND program_window_of(DWORD pid) {
  return kalvoro::tools::find_top_window([&](HWND window, DWORD owner) {
    return owner == pid && kalvoro::tools::has_class(window, kProgramClass.c_str()) &&
           kalvoro::tools::has_children(window);
  });
}

// Starts `program` with `arguments` (after its quoted path); the process's
// handle, or nullptr when it cannot be started.
HANDLE launch(const wchar_t* program, const wchar_t* arguments, DWORD& pid) {
  std::wstring command = L"\"" + std::wstring(program) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  pid = process.dwProcessId;
  return process.hProcess;
}

int start(const wchar_t* program) {
  PROCESS_INFORMATION process{};
  process.hProcess = launch(program, L"", process.dwProcessId);
  if (process.hProcess == nullptr) return fail("the program does not start");
  const bool up = wait_until([&] {
    return program_window_of(process.dwProcessId) != nullptr ||
           WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
  });
  const bool shown = program_window_of(process.dwProcessId) != nullptr;
  CloseHandle(process.hProcess);
  if (!up || !shown) return fail("the program's window does not come up");
  std::printf("running, process %lu\n", process.dwProcessId);
  return 0;
}

int close_program() {
  std::vector<HANDLE> processes;
  for (HWND window : top_windows()) {
    if (!kalvoro::tools::has_class(window, kProgramClass.c_str())) continue;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return fail("the program's process cannot be opened");
    processes.push_back(process);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  bool ended = true;
  for (HANDLE process : processes) {
    ended = WaitForSingleObject(process, kLimitMs) == WAIT_OBJECT_0 && ended;
    CloseHandle(process);
  }
  if (!ended) return fail("the program does not end when its window is closed");
  std::printf("closed %zu\n", processes.size());
  return 0;
}

int hold(const wchar_t* file, const wchar_t* marker) {
  HANDLE handle =
      CreateFileW(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail("the file cannot be opened");
  std::printf("held\n");
  std::fflush(stdout);
  const bool released =
      wait_until([&] { return GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES; }, 300000);
  CloseHandle(handle);
  return released ? 0 : fail("never released");
}

int answer(const std::wstring& fragment, int button, bool close_first) {
  HWND box = nullptr;
  if (!wait_until([&] { return (box = message_box(fragment)) != nullptr; }))
    return fail("no such message box");
  print(text_of(GetDlgItem(box, kMessageText)));
  if (close_first && close_program() != 0) return 1;
  if (button == 0) return 0;
  HWND control = GetDlgItem(box, button);
  if (control == nullptr) return fail("the message box has no such button");
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  return wait_until([&] { return !IsWindow(box); }) ? 0 : fail("the message box stays");
}

// The wizard's page: the visible dialog among its children.
HWND current_page(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (is_dialog(child)) return child;
  }
  return nullptr;
}

int run(const wchar_t* program, const wchar_t* arguments) {
  PROCESS_INFORMATION process{};
  process.hProcess = launch(program, arguments, process.dwProcessId);
  if (process.hProcess == nullptr) return fail("the program does not start");
  const bool ended = WaitForSingleObject(process.hProcess, 5 * kLimitMs) == WAIT_OBJECT_0;
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (!ended) return fail("the program does not end");
  std::printf("status %lu\n", status);
  return 0;
}

int wizard(const std::wstring& until) {
  HWND window = nullptr;
  if (!wait_until([&] { return (window = wizard_window()) != nullptr; }))
    return fail("no wizard window");
  std::set<std::wstring> printed;
  std::set<HWND> clicked;
  HWND seen = nullptr;
  size_t seen_controls = 0;
  const ULONGLONG end = GetTickCount64() + 2 * kLimitMs;
  while (IsWindow(window)) {
    if (GetTickCount64() >= end) return fail("the wizard does not end");
    for (HWND other : top_windows()) {
      if (is_message_box(other)) {
        const std::wstring text = text_of(GetDlgItem(other, kMessageText));
        print(text);
        if (!until.empty() && text.find(until) != std::wstring::npos) return 0;
        return fail("a message box came up");
      }
    }
    // Each page (an inner dialog of its own) is clicked on once, when its
    // Next button is enabled and its check boxes are unticked, and only once
    // it looked the same on the poll before (its controls all made: a page
    // shows before it has them), so a slow page change never skips a page
    // nor a check box.
    // The wizard's thread takes a message sent from here only between
    // pages' work, in its message loop: a page it shows is complete then.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, nullptr);
    HWND page = current_page(window);
    const std::vector<HWND> controls = descendants(window);
    bool settled = page != nullptr && page == seen && controls.size() == seen_controls;
    seen = page;
    seen_controls = controls.size();
    for (HWND control : controls) {
      if (!IsWindowVisible(control)) continue;
      const std::wstring kind = class_of(control);
      if (kind == L"Edit") {
        const std::wstring text = L"edit: " + text_of(control);
        if (printed.insert(text).second) print(text);
      } else if (kind == L"Button" &&
                 (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX &&
                 SendMessageW(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED) {
        // Unticked as a user does (a BM_SETCHECK from outside does not
        // always reach the state the page reads under Wine). The page may
        // tick it while it is being made: click Next on a later poll that
        // finds every box unticked.
        SendMessageW(control, BM_CLICK, 0, 0);
        settled = false;
      }
    }
    HWND next = GetDlgItem(window, IDOK);
    if (settled && page == current_page(window) && !clicked.count(page) && next != nullptr &&
        IsWindowVisible(next) && IsWindowEnabled(next)) {
      clicked.insert(page);
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(next));
    }
    Sleep(kPollMs);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"start" && argc == 3) return start(argv[2]);
  if (mode == L"close" && argc == 2) return close_program();
  if (mode == L"hold" && argc == 4) return hold(argv[2], argv[3]);
  if (mode == L"answer" && (argc == 4 || argc == 5)) {
    return answer(argv[2], _wtoi(argv[3]), argc == 5 && std::wstring(argv[4]) == L"--close-first");
  }
  if (mode == L"run" && argc == 4) return run(argv[2], argv[3]);
  if (mode == L"wizard" && argc == 2) return wizard(L"");
  if (mode == L"wizard" && argc == 4 && std::wstring(argv[2]) == L"--until") return wizard(argv[3]);
  std::printf(
      "usage: installer_drive start <kalvoro.exe> | close | hold <file> <marker> |"
      " answer <text> <button> [--close-first] | run <program> <arguments> | wizard [--until "
      "<text>]\n");
  return 2;
}
