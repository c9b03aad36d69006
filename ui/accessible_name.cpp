#include "ui/accessible_name.h"

#include <oleacc.h>

#include "ui/subclass.h"
#include "ui/win_boxes.h"

namespace kalvoro::ui {

namespace {

// What the subclass keeps on each named window: the name (a Text of static
// storage) and the procedure it passes messages on to.
constexpr const wchar_t* kNameProperty = L"Kalvoro.AccessibleName";
constexpr const wchar_t* kNextProperty = L"Kalvoro.AccessibleNext";

// The functions the answer needs, found at the first request. The DLLs
// come from the system folder only and are never freed (see the header).
struct Accessibility {
  HRESULT(WINAPI* create_standard_object)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* result_from_object)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  BSTR(WINAPI* allocate_string)(const OLECHAR*, UINT) = nullptr;
  bool looked_up = false;
};
// The program's windows live on one thread.
Accessibility g_accessibility;

// GetProcAddress's result as the function type it really has. A cast
// through void (*)() is what the compiler accepts between function types.
template <typename Function>
void resolve(HMODULE module, const char* name, Function& function) {
  function =
      module == nullptr
          ? nullptr
          : reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Set by the test builds only (load_system_dlls_by_full_path).
bool g_by_full_path = false;

// A DLL of the system folder, never one found elsewhere (beside the
// program, in the current folder, on the path); nullptr when it cannot be
// loaded. Without AddDllDirectory the loader rejects the search flags, so
// the DLL goes by its full path; LOAD_WITH_ALTERED_SEARCH_PATH makes the
// loader look for what it imports in its own folder first.
HMODULE load_system_dll(const wchar_t* name) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!g_by_full_path && kernel != nullptr &&
      GetProcAddress(kernel, "AddDllDirectory") != nullptr) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  wchar_t path[MAX_PATH];
  const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
  UINT length = 0;
  while (name[length] != L'\0') ++length;
  // 0: no folder; MAX_PATH or more: the buffer was too small.
  if (folder == 0 || folder + 1 + length + 1 > MAX_PATH) return nullptr;
  path[folder] = L'\\';
  for (UINT i = 0; i <= length; ++i) path[folder + 1 + i] = name[i];
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

const Accessibility& accessibility() {
  Accessibility& a = g_accessibility;
  if (!a.looked_up) {
    a.looked_up = true;
    const HMODULE oleacc = load_system_dll(L"oleacc.dll");
    const HMODULE oleaut = load_system_dll(L"oleaut32.dll");
    resolve(oleacc, "CreateStdAccessibleObject", a.create_standard_object);
    resolve(oleacc, "LresultFromObject", a.result_from_object);
    resolve(oleaut, "SysAllocStringLen", a.allocate_string);
    // LresultFromObject hands the object over through COM's marshalling,
    // which needs a COM apartment on this thread: a single-threaded one,
    // whose calls from readers come in through the window's message loop.
    // A thread that is in an apartment already stays in it. The apartment
    // lasts as long as the thread.
    HRESULT(WINAPI * initialize_com)(void*, DWORD) = nullptr;
    resolve(load_system_dll(L"ole32.dll"), "CoInitializeEx", initialize_com);
    if (initialize_com != nullptr) initialize_com(nullptr, COINIT_APARTMENTTHREADED);
  }
  return a;
}

bool is_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's client object of a window with its name replaced. Every
// other property and method is the system object's. The IDispatch side
// answers nothing: readers call IAccessible's methods directly, and a
// late-bound call by DISPID would reach the system's name.
class NamedObject final : public IAccessible {
 public:
  // Takes over the caller's reference to `system`.
  NamedObject(IAccessible* system, Text name) : system_(system), name_(name) {}
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;

  // IUnknown. The object is itself for IUnknown, IDispatch and IAccessible;
  // the window handle and the (empty) child enumeration are the system
  // object's. Nothing else is offered, so COM's marshalling finds no custom
  // marshaller of the system object's and marshals this object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == __uuidof(IOleWindow) || iid == __uuidof(IEnumVARIANT)) {
      return system_->QueryInterface(iid, object);
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // The name: the table's, for the object itself.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!is_self(child)) return system_->get_accName(child, name);
    if (name == nullptr) return E_INVALIDARG;
    const WideText wide = utf16_from_gbk(name_);
    *name = accessibility().allocate_string(wide.c_str(), static_cast<UINT>(wide.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // Everything else: the system's.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return system_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return system_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  ~NamedObject() { system_->Release(); }

  IAccessible* system_;
  Text name_;
  LONG references_ = 1;
};

// The answer to WM_GETOBJECT(OBJID_CLIENT): a reference to the named object,
// or 0 when there is none to give (the message then goes on, and the system
// answers with its own object).
LRESULT answer_client_object(HWND window, WPARAM flags, Text name) {
  const Accessibility& a = accessibility();
  if (a.create_standard_object == nullptr || a.result_from_object == nullptr ||
      a.allocate_string == nullptr) {
    return 0;
  }
  void* system = nullptr;
  if (FAILED(a.create_standard_object(window, OBJID_CLIENT, __uuidof(IAccessible), &system)) ||
      system == nullptr) {
    return 0;
  }
  auto* named = new NamedObject(static_cast<IAccessible*>(system), name);
  // The reference holds its own count on the object; this one goes.
  const LRESULT reference = a.result_from_object(__uuidof(IAccessible), flags, named);
  named->Release();
  return reference > 0 ? reference : 0;
}

LRESULT CALLBACK named_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const WNDPROC next = next_procedure(window, kNextProperty);
  if (next == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // The object id is a DWORD: compared as one, the sign extension of a
  // 64-bit lParam does not matter.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
    const auto name = static_cast<Text>(GetPropW(window, kNameProperty));
    if (const LRESULT reference = answer_client_object(window, wparam, name); reference != 0) {
      return reference;
    }
  } else if (message == WM_NCDESTROY) {
    end_subclass(window, kNextProperty, &named_procedure, next);
    RemovePropW(window, kNameProperty);
  }
  return CallWindowProcW(next, window, message, wparam, lparam);
}

}  // namespace

void load_system_dlls_by_full_path() { g_by_full_path = true; }

bool give_accessible_name(HWND edit, Text name) {
  if (name == nullptr || *name == '\0') return false;
  if (!SetPropW(edit, kNameProperty, const_cast<char*>(name))) return false;
  if (!subclass(edit, kNextProperty, &named_procedure)) {
    RemovePropW(edit, kNameProperty);
    return false;
  }
  return true;
}

}  // namespace kalvoro::ui
