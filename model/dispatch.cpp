/*
 * Routes an event from a source index to the handler the window definition binds to it. A
 * file-level stopped flag, set by stop_handlers and cleared only by resume_handlers, blocks every
 * handler while set.
 */
#include "model/dispatch.h"

#include "model/window_definition.h"

namespace kalvoro::model {

namespace {
bool g_stopped = false;
}  // namespace

void stop_handlers() noexcept { g_stopped = true; }
bool handlers_stopped() noexcept { return g_stopped; }
void resume_handlers() noexcept { g_stopped = false; }

bool dispatch_event(int source, Event event, std::span<const std::int32_t> arguments) {
  // Checked before anything else, so after stop_handlers no binding runs, not even the window's
  // created event.
  if (g_stopped) return false;
  // The binding of the event of that source, if any, runs to completion.
  if (source == kMainWindowSource) {
    if (event != Event::created) return false;
    kMainWindow.on_created();
    return true;
  }
  // Any source other than the window must index controls(); -2 or kControlCount give false instead
  // of an out-of-range read.
  if (source < 0 || source >= kControlCount) return false;
  const ControlDef& control = controls()[static_cast<std::size_t>(source)];
  if (event == Event::clicked && control.on_click != nullptr) {
    control.on_click();
    return true;
  }
  // A key-down event with the wrong argument count runs nothing and gives false.
  if (event == Event::key_down && control.on_key_down != nullptr && arguments.size() == 2) {
    control.on_key_down(arguments[0], arguments[1]);
    return true;
  }
  return false;
}

}  // namespace kalvoro::model
