// What a screen reader hears of a window: the name, value and role of its
// MSAA client object, read the way a reader gets it
// (AccessibleObjectFromWindow). The calling thread is in a COM apartment.
#pragma once

#include <windows.h>
// After windows.h.
#include <oleacc.h>

#include <string>

namespace kalvoro::testing {

struct Heard {
  HRESULT status = E_FAIL;  // of AccessibleObjectFromWindow
  std::wstring name, value;
  LONG role = -1;
};

// A BSTR's text ("" for none); the BSTR is freed.
inline std::wstring take(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
  SysFreeString(text);
  return taken;
}

inline Heard hear(HWND window) {
  Heard heard;
  IAccessible* object = nullptr;
  heard.status =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(heard.status) || object == nullptr) return heard;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text))) heard.name = take(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accValue(self, &text))) heard.value = take(text);
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) heard.role = role.lVal;
  VariantClear(&role);
  object->Release();
  return heard;
}

}  // namespace kalvoro::testing
