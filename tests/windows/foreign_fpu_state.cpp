// A test component: what foreign code on the program's thread does to the
// floating-point units on Windows (input methods, hooks, overlays, DLLs that
// set the x87 control word when they load), done where Wine lets it show.
// Loaded into the test build of the program (KALVORO_TEST_COMPONENT), it
// subclasses the main window and, before each message reaches the window,
// puts the units into the state that KALVORO_FOREIGN_FPU_STATE names:
//   rounding  x87 24-bit precision, round toward zero, exceptions masked;
//             MXCSR round toward zero, flush-to-zero, denormals-are-zero
//   unmasked  x87 control word 0x1372: 64-bit precision, round to nearest,
//             invalid, zero-divide and overflow unmasked; MXCSR 0x1F80
// (A change made in a hook procedure would not show under Wine, whose
// system-call boundary restores the units; a subclass is called from the
// program's own code and its change stays.)
//
// It also checks what it finds after each message: the units must be in the
// state it set: the x87 control word, no x87 exception flag (the handlers'
// arithmetic raises them), and the MXCSR's control bits. (The MXCSR's
// sticky flags are left out: the system's own code, which the program calls
// with the foreign state in place, raises some of them.) A driver reads its
// figures with the registered message "Kalvoro.ForeignFpuState", wParam a
// Figure.
#include <windows.h>

namespace {

enum Figure : WPARAM {
  kX87Set,         // the x87 control word it sets (never 0: it is there)
  kMessages,       // messages checked
  kCommands,       // WM_COMMAND among them
  kMismatches,     // checks that found another state
  kFirstMismatch,  // the first such: the message, and what was found
  kFoundX87,
  kFoundStatus,
  kFoundSse,
};

struct State {
  unsigned short x87;
  unsigned int sse;
};
constexpr State kRounding{0x0C7F, 0xFFC0};
constexpr State kUnmasked{0x1372, 0x1F80};
// The MXCSR's control bits (DAZ, masks, rounding, FTZ); the rest are flags.
constexpr unsigned int kSseControl = 0xFFC0;
// The x87 status word's exception flags and error summary.
constexpr unsigned short kX87Flags = 0x80BF;

State g_state = kRounding;
WNDPROC g_next = nullptr;
UINT g_query = 0;
LRESULT g_figures[8] = {};

void set_state() {
  unsigned short cw = g_state.x87;
  unsigned int csr = g_state.sse;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
  asm volatile("ldmxcsr %0" : : "m"(csr));
}

void check(UINT message) {
  unsigned short cw = 0, sw = 0;
  unsigned int csr = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  asm volatile("fnstsw %0" : "=m"(sw));
  asm volatile("stmxcsr %0" : "=m"(csr));
  ++g_figures[kMessages];
  if (cw == g_state.x87 && (sw & kX87Flags) == 0 && (csr & kSseControl) == g_state.sse) {
    return;
  }
  if (g_figures[kMismatches]++ == 0) {
    g_figures[kFirstMismatch] = static_cast<LRESULT>(message);
    g_figures[kFoundX87] = cw;
    g_figures[kFoundStatus] = sw;
    g_figures[kFoundSse] = static_cast<LRESULT>(csr);
  }
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == g_query && g_query != 0) {
    return wparam < sizeof g_figures / sizeof g_figures[0] ? g_figures[wparam] : 0;
  }
  set_state();
  if (message == WM_COMMAND) ++g_figures[kCommands];
  const LRESULT result = CallWindowProcW(g_next, window, message, wparam, lparam);
  check(message);
  return result;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI kalvoro_test_attach(HWND main_window) {
  wchar_t name[16] = {};
  const DWORD n = GetEnvironmentVariableW(L"KALVORO_FOREIGN_FPU_STATE", name, 16);
  if (n > 0 && n < 16 && lstrcmpW(name, L"unmasked") == 0) g_state = kUnmasked;
  g_figures[kX87Set] = g_state.x87;
  g_query = RegisterWindowMessageW(L"Kalvoro.ForeignFpuState");
  g_next = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(main_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
  return g_next != nullptr;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
