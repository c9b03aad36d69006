// The characters an edit box cannot hold never reach it. A single-line edit
// control outside a dialog beeps at Enter, Ctrl+Enter and Esc or Tab with a
// modifier, and types Ctrl+Backspace as a hidden character 0x7F, which is
// then read as part of the number (model::reaches_box lists them). The keys
// themselves still reach the box as keys, and raise their key-down events
// before that: only the characters made of them (WM_CHAR and WM_SYSCHAR from
// the message loop's translation, WM_IME_CHAR from an input method) stop
// here, whoever sends them.
#pragma once

#include <windows.h>

namespace kalvoro::ui {

// Subclasses the edit control `edit` so that the characters it cannot hold
// go no further. Call once per box, on the thread that owns it; another
// subclass may go on top later (the skin's does) and come off again. The
// subclass comes off when the box is destroyed. False when the box cannot
// be subclassed; it then takes every character, as the system's box does.
bool keep_out_unheld_characters(HWND edit);

}  // namespace kalvoro::ui
