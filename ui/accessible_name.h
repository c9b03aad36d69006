// Names for screen readers. An edit box has no name of its own, and the
// system would infer one from a label near it in the stacking order, which
// in this window is often another box's caption. A box given a name here
// answers the request for its client object (WM_GETOBJECT, OBJID_CLIENT)
// itself: with the system's own object for the box, whose name is replaced.
// Role, value, state, places and everything else stay the system's. MSAA
// clients read this object, and so does UI Automation on Windows, which
// takes a control's own MSAA answer where it gives one.
//
// oleacc.dll (and oleaut32.dll, for the name's string) are loaded from the
// system folder at the first such request, never at start-up and never from
// beside the program: a program without a reader never loads them. Once
// loaded they stay loaded, as the objects handed out live on in oleacc's
// hands for as long as the readers hold them.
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

}  // namespace kalvoro::ui
