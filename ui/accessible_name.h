// Names for screen readers. An edit box has no name of its own, and the
// system would infer one from a label near it in the stacking order, which
// in this window is often another box's caption. A box given a name here
// answers the request for its client object (WM_GETOBJECT, OBJID_CLIENT)
// itself: with the system's own object for the box, whose name is replaced.
// Role, value, state, places and everything else stay the system's. MSAA
// clients read this object, and so does UI Automation on Windows, which
// takes a control's own MSAA answer where it gives one.
//
// oleacc.dll (the system's object and its hand-over), oleaut32.dll (for the
// name's string) and ole32.dll (to put the thread into a single-threaded COM
// apartment, which the hand-over needs) are loaded from the system folder at
// the first such request, never at start-up and never from beside the
// program: a program without a reader never loads them, nor enters COM.
// Once loaded they stay loaded, as the objects handed out live on in
// oleacc's hands for as long as the readers hold them. Where kernel32 has
// AddDllDirectory, the loader is asked for the system folder
// (LOAD_LIBRARY_SEARCH_SYSTEM32); where it has not (Vista, and 7 without
// its loader update KB2533623, which reject that flag), each DLL is loaded
// by its full path in the system folder.
#pragma once

#include <windows.h>

#include "calc/text.h"

namespace kalvoro::ui {

// Subclasses `edit` so that its client object is named `name` (GBK, of
// static storage: the window table's). Call once per window, on the thread
// that owns it. Another subclass may go on top later (the skin's does) and
// come off again; the name's subclass comes off when the window is
// destroyed. False when the window cannot be subclassed; it then keeps the
// system's inferred name.
bool give_accessible_name(HWND edit, Text name);

// Test builds: load those DLLs by their full paths, as where kernel32 has
// no AddDllDirectory. Call before the first window is named.
void load_system_dlls_by_full_path();

}  // namespace kalvoro::ui
