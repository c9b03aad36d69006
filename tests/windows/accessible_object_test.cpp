// A named edit box of the test's own, read in process the way a reader
// reads it: the name under the skin's subclass and over it, with the skin
// switched on and off, and only the client object answered.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/accessible_name.h"
// After windows.h.
#include <oleacc.h>

#include <string>

#include "model/window_definition.h"
#include "skin/skin.h"
#include "tests/windows/msaa_reader.h"

namespace kalvoro::ui {
namespace {

using testing::hear;
using testing::Heard;

// The name of row 1's chip box in the window table, GBK, and what a reader
// hears: 晶片/英寸，第一行.
const Text kName = model::control_of(EditBox::编辑框3).accessible_name;
const std::wstring kWideName = L"\x6676\x7247/\x82F1\x5BF8\xFF0C\x7B2C\x4E00\x884C";

class AccessibleObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    skin::apply_skin(0);
    DestroyWindow(parent_);
    CoUninitialize();
  }

  HWND add_edit() {
    return CreateWindowExW(WS_EX_STATICEDGE, L"EDIT", L"12.5", WS_CHILD | WS_VISIBLE | ES_CENTER, 0,
                           0, 80, 25, parent_, nullptr, nullptr, nullptr);
  }

  HWND parent_ = nullptr;
};

// The program's order: the name first, the skin on top of it; then the
// skin off again. And the other order: the skin subclasses at creation,
// the name goes on top; switched off, the skin stays in the chain below.
TEST_F(AccessibleObjectTest, NameHoldsUnderAndOverTheSkinAndWithItOff) {
  const HWND before_skin = add_edit();
  ASSERT_TRUE(give_accessible_name(before_skin, kName));
  EXPECT_EQ(hear(before_skin).name, kWideName);
  ASSERT_EQ(skin::apply_skin(3), 1);
  const HWND after_skin = add_edit();
  ASSERT_TRUE(give_accessible_name(after_skin, kName));
  for (const HWND edit : {before_skin, after_skin}) {
    const Heard heard = hear(edit);
    EXPECT_EQ(heard.name, kWideName);
    EXPECT_EQ(heard.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(heard.value, L"12.5");
  }
  skin::apply_skin(0);
  for (const HWND edit : {before_skin, after_skin}) EXPECT_EQ(hear(edit).name, kWideName);
  // Typed on after all that, the boxes still work as edit boxes.
  SetWindowTextW(after_skin, L"7");
  EXPECT_EQ(hear(after_skin).value, L"7");
  DestroyWindow(before_skin);
  DestroyWindow(after_skin);
}

TEST_F(AccessibleObjectTest, OnlyTheClientObjectIsAnswered) {
  const HWND edit = add_edit();
  const LRESULT plain_window = SendMessageW(edit, WM_GETOBJECT, 0, OBJID_WINDOW);
  ASSERT_TRUE(give_accessible_name(edit, kName));
  EXPECT_EQ(SendMessageW(edit, WM_GETOBJECT, 0, OBJID_WINDOW), plain_window);
  EXPECT_EQ(SendMessageW(edit, WM_GETOBJECT, 0, OBJID_CARET), 0);
  // The window object keeps the system's name for it, not the box's.
  IAccessible* window_object = nullptr;
  ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(edit, static_cast<DWORD>(OBJID_WINDOW),
                                                   __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&window_object))));
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (SUCCEEDED(window_object->get_accName(self, &name))) {
    EXPECT_NE(testing::take(name), kWideName);
  }
  window_object->Release();
  // Without a name, nothing is subclassed.
  const HWND nameless = add_edit();
  EXPECT_FALSE(give_accessible_name(nameless, nullptr));
  EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongPtrW(nameless, GWLP_WNDPROC)),
            GetClassLongPtrW(nameless, GCLP_WNDPROC));
}

}  // namespace
}  // namespace kalvoro::ui
