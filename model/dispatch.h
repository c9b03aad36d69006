// Delivery of events to the handlers bound in the window definition: the
// created event of MainWindow, the clicked events of the buttons and the
// key-down event of 编辑框1. No other event has a handler.
#pragma once

#include <cstdint>
#include <span>

namespace kalvoro::model {

enum class Event { created, clicked, key_down };

// The source of an event: an index into controls(), or the window.
inline constexpr int kMainWindowSource = -1;

// Runs the handler bound to `event` of `source` with `arguments` in order,
// if there is one and handlers have not been stopped, and tells whether one
// ran. A key-down event takes two arguments (key_code, modifier_state); the
// others none. No handler of this window gives a value back, so a key-down
// event never keeps its key from the control: the key goes on either way.
bool dispatch_event(int source, Event event, std::span<const std::int32_t> arguments);

// From the fatal failure path on, no handler runs.
void stop_handlers() noexcept;
bool handlers_stopped() noexcept;
// Lets handlers run again. The program never calls it; a test that stops
// the handlers calls it to leave them as it found them.
void resume_handlers() noexcept;

}  // namespace kalvoro::model
