#include "app/program.h"

#include <windows.h>

#include "app/failure_injection.h"
#include "app/fatal.h"
#include "app/main_window.h"
#include "calc/text.h"
#include "fpu/evaluation_rule.h"
#include "model/dispatch.h"
#include "model/exit_routine.h"
#include "model/skin_switch.h"
#include "model/window_definition.h"
#include "skin/skin.h"
#include "ui/accessible_name.h"
#include "ui/window_look.h"

namespace kalvoro::app {

namespace {

void* refuse_allocation(std::size_t) { return nullptr; }

constexpr auto kNoWindow = L"无法创建 " + model::widened(model::kTitle) + L" 的主窗口。";

HFONT WINAPI refuse_font(const LOGFONTW*) { return nullptr; }

HHOOK WINAPI refuse_hook(int, HOOKPROC, HINSTANCE, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// Test builds: make the requested failure happen where it would in earnest.
void arrange_injected_failure() {
  switch (injected_failure()) {
    case InjectedFailure::text_allocation: {
      const TextAllocator system = set_text_allocator({});
      set_text_allocator({&refuse_allocation, system.release});
      break;
    }
    case InjectedFailure::font_creation:
      ui::replace_font_maker(&refuse_font);
      break;
    case InjectedFailure::skin_hook:
      skin::replace_set_hook(&refuse_hook);
      break;
    default:
      break;
  }
  if (loader_without_dll_directories()) ui::load_system_dlls_by_full_path();
}

}  // namespace

void program_init() {}

void program_exit_routine() {}

int program_main() {
  // The command line is not read: arguments, if any, change nothing.
  // The evaluation rule holds from here on, before any calculation.
  fpu::set_evaluation_environment();
  set_out_of_memory_handler(&out_of_memory);
  arrange_injected_failure();
  // The window's created handler reaches the skinning service through this.
  model::attach_skin_service(&skin::apply_skin);
  program_init();
  model::register_exit_routine(&program_exit_routine);
  MainWindow window;
  if (!load_main_window(window)) fatal_failure(kNoWindow.c_str());
  run_event_loop(window);
  // The quit request carried 0.
  return 0;
}

bool load_main_window(MainWindow& window) {
  // The window, hidden, with every control.
  if (!window.create(GetModuleHandleW(nullptr))) return false;
  attach_test_component(window.hwnd());
  // The created event, before the window is first visible: the skin is in
  // place for its first showing.
  model::dispatch_event(model::kMainWindowSource, model::Event::created, {});
  // Shown and activated; the focus goes to 编辑框1.
  window.show();
  return true;
}

void run_event_loop(MainWindow& window) {
  MSG message;
  // GetMessageW gives 0 for the quit request and -1 only for an invalid
  // window handle, which this loop never passes.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.preprocess(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace kalvoro::app
