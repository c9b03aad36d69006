// The control-skinning service: restyles the standard controls of every
// window of the calling thread, present and future.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kalvoro::skin {

// Given a style number (model/skin_style.h): blue, olive green and silver
// switch skinning on with that scheme; any other value switches it off.
// Switching on first removes any skinning in place. The result is 1 when
// skinning is on afterwards, 0 when it is off: asked to be off, or because
// the thread's window-creation hook could not be set. Then no window is
// restyled at all, rather than those of the moment and none created later.
int apply_skin(std::int32_t style);

// What the service sets the thread's window-creation hook with:
// SetWindowsHookExW, unless a test build has put a failing stand-in in its
// place to show what the window looks like without the skin. Returns the
// function it replaces (nullptr puts SetWindowsHookExW back).
using SetHook = decltype(&SetWindowsHookExW);
SetHook replace_set_hook(SetHook set_hook) noexcept;

}  // namespace kalvoro::skin
