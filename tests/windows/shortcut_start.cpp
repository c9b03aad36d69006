// For the installer tests (installer_test.sh): opens a shortcut as the
// Start menu does (ShellExecuteEx), waits for the program's window, checks
// that the process runs the expected program file, then closes the window
// and waits for the process to end with status 0.
// Usage: shortcut_start.exe <shortcut.lnk> <expected program file>
// Exit status 0 when all of that happened; the reason otherwise.
#include <windows.h>

#include <cstdio>
#include <string>

#include "model/window_definition.h"
#include "tools/process_window.h"

namespace {

constexpr DWORD kLimitMs = 20000;
constexpr DWORD kPollMs = 20;
constexpr auto kTitle = kalvoro::model::widened(kalvoro::model::kTitle);

std::wstring image_of(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return {};
  wchar_t path[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  std::wstring image;
  if (QueryFullProcessImageNameW(process, 0, path, &size)) image.assign(path, size);
  CloseHandle(process);
  return image;
}

int fail(const char* what) {
  std::fprintf(stderr, "FAIL: %s (error %lu)\n", what, GetLastError());
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shortcut_start <shortcut.lnk> <expected program file>\n");
    return 2;
  }
  const std::wstring program = argv[2];
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpFile = argv[1];
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return fail("the shortcut does not open");

  // The program's main window: visible, unowned, with the window table's
  // title, with its controls created, in a process running `program`.
  HWND window = nullptr;
  DWORD pid = 0;
  const ULONGLONG end = GetTickCount64() + kLimitMs;
  while (window == nullptr && GetTickCount64() < end) {
    window = kalvoro::tools::find_top_window([&](HWND candidate, DWORD owner) {
      if (!kalvoro::tools::is_unowned(candidate) ||
          !kalvoro::tools::has_title(candidate, kTitle.c_str()) ||
          !kalvoro::tools::has_children(candidate) ||
          lstrcmpiW(image_of(owner).c_str(), program.c_str()) != 0) {
        return false;
      }
      pid = owner;
      return true;
    });
    if (window == nullptr) Sleep(kPollMs);
  }
  if (window == nullptr) return fail("no main window of the expected program file");
  std::printf("the shortcut started %ls, its window is up\n", program.c_str());

  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return fail("the program's process cannot be opened");
  PostMessageW(window, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process, kLimitMs) == WAIT_OBJECT_0;
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  if (!ended) return fail("the program does not end when its window is closed");
  if (status != 0) {
    std::fprintf(stderr, "FAIL: the program ended with status %lu\n", status);
    return 1;
  }
  return 0;
}
