// The control-skinning service: a per-thread creation hook and window
// subclassing. Each restyled window keeps its record (the procedure it had
// before, its styles as found) in a window property, so switching off can
// put everything back. What a control of each kind does with its messages
// and how it is drawn is in the kind's own file (button.cpp, edit.cpp,
// combo_box.cpp, up_down.cpp and the painters).
#include "skin/skin.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "skin/skin_internal.h"
#include "win32/handle.h"

namespace kalvoro::skin {

namespace detail {

std::optional<Kind> classify(const wchar_t* class_name, LONG_PTR style,
                             const wchar_t* parent_class) {
  if (lstrcmpiW(class_name, L"Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return Kind::push_button;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return Kind::check_box;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return Kind::radio_button;
      case BS_GROUPBOX:
        return Kind::group_box;
      default:  // owner-drawn, user buttons, split buttons, command links
        return std::nullopt;
    }
  }
  if (lstrcmpiW(class_name, L"Edit") == 0) {
    if (parent_class != nullptr && lstrcmpiW(parent_class, L"ComboBox") == 0) return std::nullopt;
    return Kind::edit;
  }
  if (lstrcmpiW(class_name, L"ComboBox") == 0) return Kind::combo_box;
  if (lstrcmpiW(class_name, L"msctls_updown32") == 0) return Kind::up_down;
  return std::nullopt;
}

}  // namespace detail

namespace {

using detail::Kind;
using detail::record_of;
using detail::Skinned;
using model::SkinStyle;

constexpr const wchar_t* kRecordProperty = L"Kalvoro.Skin";

// The frame styles an edit box loses while it wears the flat frame.
constexpr LONG_PTR kEdgeExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE;
constexpr LONG_PTR kEdgeStyles = WS_BORDER | WS_DLGFRAME;

LRESULT CALLBACK skinned_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
bool is_ours(HWND window);

// What the service keeps for each thread that has switched it on.
struct ThreadState {
  SkinStyle style = SkinStyle::off;
  HHOOK hook = nullptr;
  Skinned* records = nullptr;  // every record of the thread's windows, by `next`
};

// Each thread's state lives in a fiber-local slot, made on the thread's
// first use. When the thread ends, the slot's callback gives the windows
// that may still exist their procedures back first, so none is left
// pointing at a freed record, and then frees the records.
DWORD g_state_slot = FLS_OUT_OF_INDEXES;
INIT_ONCE g_state_slot_once = INIT_ONCE_STATIC_INIT;
// Stands in for every thread's state when no slot could be had.
ThreadState g_shared_state;

SetHook g_set_hook = &SetWindowsHookExW;

void WINAPI end_thread_state(void* data) {
  auto* ending = static_cast<ThreadState*>(data);
  if (ending == nullptr) return;
  if (ending->hook != nullptr) UnhookWindowsHookEx(ending->hook);
  while (Skinned* record = ending->records) {
    if (IsWindow(record->window) && is_ours(record->window)) {
      SetWindowLongPtrW(record->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->original));
      RemovePropW(record->window, kRecordProperty);
    }
    ending->records = record->next;
    delete record;
  }
  delete ending;
}

BOOL CALLBACK make_state_slot(PINIT_ONCE, PVOID, PVOID*) {
  g_state_slot = FlsAlloc(&end_thread_state);
  return TRUE;
}

// The calling thread's state.
ThreadState& state() {
  InitOnceExecuteOnce(&g_state_slot_once, &make_state_slot, nullptr, nullptr);
  if (g_state_slot == FLS_OUT_OF_INDEXES) return g_shared_state;
  auto* current = static_cast<ThreadState*>(FlsGetValue(g_state_slot));
  if (current == nullptr) {
    current = new ThreadState;
    FlsSetValue(g_state_slot, current);
  }
  return *current;
}

// Takes the record off the thread's list and frees it.
void forget(Skinned* record) {
  for (Skinned** link = &state().records; *link != nullptr; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      delete record;
      return;
    }
  }
}

bool is_ours(HWND window) {
  return GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&skinned_procedure);
}

void redraw(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The finishing step once the window exists: edit boxes trade their edge
// for the flat frame (the new non-client size is asked for through
// SWP_FRAMECHANGED), and everything is drawn anew.
void restyle(Skinned& record) {
  if (record.kind == Kind::edit && !record.restyled) {
    record.style = GetWindowLongPtrW(record.window, GWL_STYLE);
    record.ex_style = GetWindowLongPtrW(record.window, GWL_EXSTYLE);
    SetWindowLongPtrW(record.window, GWL_STYLE, record.style & ~kEdgeStyles);
    SetWindowLongPtrW(record.window, GWL_EXSTYLE, record.ex_style & ~kEdgeExStyles);
    record.restyled = true;
    SetWindowPos(record.window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  redraw(record.window);
}

// Hooks the window's procedure. Returns the record, or null when the
// window already wears the skin.
Skinned* attach(HWND window, Kind kind) {
  if (Skinned* existing = record_of(window); existing != nullptr) {
    if (!existing->detached) return nullptr;
    // Switched off earlier while another subclass sat on top of ours: the
    // record is still in the chain and only needs waking up.
    existing->detached = false;
    existing->scheme = &detail::scheme_for(state().style);
    return existing;
  }
  ThreadState& thread = state();
  auto* record = new Skinned;
  record->window = window;
  record->kind = kind;
  record->scheme = &detail::scheme_for(thread.style);
  if (!SetPropW(window, kRecordProperty, record)) {
    delete record;
    return nullptr;
  }
  record->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&skinned_procedure)));
  if (record->original == nullptr) {
    RemovePropW(window, kRecordProperty);
    delete record;
    return nullptr;
  }
  record->next = thread.records;
  thread.records = record;
  return record;
}

// Puts the window back as it was found.
void detach(Skinned* record) {
  const HWND window = record->window;
  if (record->restyled) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style | (record->style & kEdgeStyles));
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style | (record->ex_style & kEdgeExStyles));
    record->restyled = false;
  }
  if (is_ours(window)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->original));
    RemovePropW(window, kRecordProperty);
    forget(record);
  } else {
    // Someone subclassed the window after us: unhooking would cut their
    // procedure out of the chain. Stay in it, passing everything through.
    record->detached = true;
  }
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  redraw(window);
}

std::optional<Kind> kind_of(HWND window, LONG_PTR style, HWND parent) {
  wchar_t class_name[64]{};
  if (GetClassNameW(window, class_name, 64) == 0) return std::nullopt;
  wchar_t parent_class[64]{};
  if (parent != nullptr) GetClassNameW(parent, parent_class, 64);
  return detail::classify(class_name, style, parent_class);
}

// A window that exists already: hooked and restyled at once.
void skin_existing(HWND window) {
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  const auto kind =
      kind_of(window, GetWindowLongPtrW(window, GWL_STYLE), GetAncestor(window, GA_PARENT));
  if (!kind) return;
  if (Skinned* record = attach(window, *kind); record != nullptr) restyle(*record);
}

BOOL CALLBACK skin_child(HWND window, LPARAM) {
  skin_existing(window);
  return TRUE;
}

BOOL CALLBACK skin_top_level(HWND window, LPARAM) {
  skin_existing(window);
  EnumChildWindows(window, &skin_child, 0);  // every descendant
  return TRUE;
}

// A window being created: hooked now, before it sees its first message;
// restyled when WM_CREATE has gone through the standard procedure.
LRESULT CALLBACK creation_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && state().style != SkinStyle::off) {
    const HWND window = reinterpret_cast<HWND>(wparam);
    const auto* creation = reinterpret_cast<const CBT_CREATEWNDW*>(lparam);
    const auto kind =
        kind_of(window, static_cast<LONG_PTR>(creation->lpcs->style), creation->lpcs->hwndParent);
    if (kind) attach(window, *kind);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void switch_off() {
  ThreadState& thread = state();
  if (thread.hook != nullptr) {
    UnhookWindowsHookEx(thread.hook);
    thread.hook = nullptr;
  }
  thread.style = SkinStyle::off;
  // detach() may free the record it is given, never another one.
  Skinned* next = nullptr;
  for (Skinned* record = thread.records; record != nullptr; record = next) {
    next = record->next;
    if (!record->detached) detach(record);
  }
}

LRESULT CALLBACK skinned_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Skinned* record = record_of(window);
  if (record == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  const WNDPROC original = record->original;
  if (message == WM_NCDESTROY) {
    // Last message: the record goes, the chain is left as it stands.
    if (is_ours(window))
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(window, kRecordProperty);
    forget(record);
    return CallWindowProcW(original, window, message, wparam, lparam);
  }
  if (record->detached) return CallWindowProcW(original, window, message, wparam, lparam);
  if (message == WM_CREATE) {
    const LRESULT result = CallWindowProcW(original, window, message, wparam, lparam);
    if (result != -1) restyle(*record);
    return result;
  }
  switch (record->kind) {
    case Kind::push_button:
    case Kind::check_box:
    case Kind::radio_button:
    case Kind::group_box:
      return detail::button_message(*record, message, wparam, lparam);
    case Kind::edit:
      return detail::edit_message(*record, message, wparam, lparam);
    case Kind::combo_box:
      return detail::combo_message(*record, message, wparam, lparam);
    case Kind::up_down:
      return detail::up_down_message(*record, message, wparam, lparam);
  }
  return CallWindowProcW(original, window, message, wparam, lparam);
}

}  // namespace

namespace detail {

Skinned* record_of(HWND window) { return static_cast<Skinned*>(GetPropW(window, kRecordProperty)); }

// Draws a button-like control, an up-down control or a combo box's frame at
// once, outside WM_PAINT: the standard procedures paint state changes
// (press, focus, enable) straight into a window DC, and the skin paints over
// them.
void repaint_now(const Skinned& record) {
  if (!IsWindowVisible(record.window)) return;
  const win32::WindowDc dc(record.window, false);
  switch (record.kind) {
    case Kind::up_down:
      paint_up_down(record, dc.get());
      break;
    case Kind::combo_box:
      paint_combo_frame(record, dc.get());
      break;
    case Kind::edit:  // only its frame is the skin's, drawn on WM_NCPAINT
      break;
    case Kind::push_button:
    case Kind::check_box:
    case Kind::radio_button:
    case Kind::group_box:
      paint_button_like(record, dc.get());
      break;
  }
}

void track_mouse(Skinned& record) {
  if (record.tracking) return;
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, record.window, 0};
  record.tracking = TrackMouseEvent(&track) != FALSE;
}

}  // namespace detail

int apply_skin(std::int32_t style) {
  // Step 1: whatever is in place goes first, so a second call replaces the
  // first rather than stacking on it.
  switch_off();
  const auto scheme = model::skin_scheme(style);
  if (!scheme) return 0;

  // Step 2: windows created from now on, then those that exist already.
  // Without the hook the service stays off: the windows keep the
  // platform's look, all of them alike.
  ThreadState& thread = state();
  thread.hook = g_set_hook(WH_CBT, &creation_hook, nullptr, GetCurrentThreadId());
  if (thread.hook == nullptr) return 0;
  thread.style = *scheme;
  EnumThreadWindows(GetCurrentThreadId(), &skin_top_level, 0);
  return 1;
}

SetHook replace_set_hook(SetHook set_hook) noexcept {
  return std::exchange(g_set_hook, set_hook != nullptr ? set_hook : &SetWindowsHookExW);
}

}  // namespace kalvoro::skin
