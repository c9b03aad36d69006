// kalvoro.exe as a screen reader sees it: a separate process reads the MSAA
// client object of each box and button the way a reader gets it
// (AccessibleObjectFromWindow), and looks at which DLLs the program has
// loaded before and after a reader asks.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <set>
#include <string>

#include "model/window_definition.h"
#include "tests/support/worked_examples.h"
#include "tests/windows/e2e_driver.h"
#include "tests/windows/msaa_reader.h"

namespace kalvoro::e2e {
namespace {

using testing::hear;
using testing::Heard;

// The role the system gives a control of this class and style: that of one
// made here, in this process, and read the same way. (Wine 8 gives push
// buttons the plain client role, Windows the push-button role.)
LONG system_role(const wchar_t* class_name, DWORD style) {
  const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
  const HWND control = CreateWindowExW(0, class_name, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 80,
                                       25, parent, nullptr, nullptr, nullptr);
  const LONG role = hear(control).role;
  DestroyWindow(parent);
  return role;
}

// Whether the process has a module of this file name loaded.
bool has_loaded(DWORD pid, const wchar_t* file_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snapshot == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "no module list of process " << pid << ": " << GetLastError();
    return false;
  }
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  bool found = false;
  for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
       more = Module32NextW(snapshot, &module)) {
    found = lstrcmpiW(module.szModule, file_name) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

class AccessibleNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reader's thread is in a COM apartment before it asks.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    app_ = start_program();
    ASSERT_NE(app_, nullptr);
  }
  void TearDown() override {
    app_.reset();
    CoUninitialize();
  }

  HWND control(const std::string& name) const { return app_->control(name); }

  std::unique_ptr<App> app_;
};

TEST_F(AccessibleNameTest, EveryBoxSaysItsNameFromTheTableAndButtonsTheirCaptions) {
  // Row 3's worked example typed in and computed, so that values are seen
  // to be the boxes' texts.
  const testing::WorkedExample& example = testing::screen_sides_example();
  for (const testing::BoxText& input : example.inputs) {
    set_text(app_->control(input.box), from_gbk(input.text));
  }
  click(centre_of(control(example.button)));
  ASSERT_TRUE(wait_until([&] {
    for (const testing::BoxText& result : example.results) {
      if (text_of(app_->control(result.box)).empty()) return false;
    }
    return true;
  }));

  const std::vector<HWND> children = app_->children();
  ASSERT_EQ(children.size(), std::size_t{model::kControlCount});
  const LONG box_role = system_role(L"EDIT", ES_AUTOHSCROLL);
  EXPECT_EQ(box_role, ROLE_SYSTEM_TEXT);
  const LONG button_role = system_role(L"BUTTON", BS_PUSHBUTTON);
  std::set<std::wstring> box_names;
  int boxes = 0, buttons = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& def = model::controls()[i];
    if (def.kind == model::ControlKind::label) continue;
    SCOPED_TRACE(def.name);
    const Heard heard = hear(children[i]);
    ASSERT_TRUE(SUCCEEDED(heard.status)) << std::hex << heard.status;
    if (def.kind == model::ControlKind::edit_box) {
      ++boxes;
      EXPECT_EQ(heard.name, from_gbk(def.accessible_name));
      EXPECT_EQ(heard.role, box_role);
      EXPECT_EQ(heard.value, text_of(children[i]));
      box_names.insert(heard.name);
    } else {
      ++buttons;
      EXPECT_EQ(heard.name, from_gbk(def.text));
      EXPECT_EQ(heard.role, button_role);
    }
  }
  EXPECT_EQ(boxes, 15);
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(box_names.size(), 15u) << "two boxes sound alike";
  // Values as typed and computed, read through the named objects.
  for (const auto* texts : {&example.inputs, &example.results}) {
    for (const testing::BoxText& box : *texts) {
      EXPECT_EQ(hear(app_->control(box.box)).value, from_gbk(box.text));
    }
  }
}

// Used for a while with the keyboard and the mouse, with no reader about,
// the program has not loaded oleacc.dll; the first reader's request loads it.
TEST_F(AccessibleNameTest, OleaccComesWithTheFirstReaderAndNotBefore) {
  const HWND first = control("编辑框1");
  ASSERT_TRUE(wait_until([&] { return app_->focus() == first; }));
  type(L"20");
  ASSERT_TRUE(wait_until([&] { return text_of(first) == L"20"; }));
  // To 按钮1 and pressed: the row's result comes.
  for (int i = 0; i < 4; ++i) press(VK_TAB);
  ASSERT_TRUE(wait_until([&] { return app_->focus() == control("按钮1"); }));
  press(VK_SPACE);
  ASSERT_TRUE(wait_until([&] { return !text_of(control("编辑框4")).empty(); }));
  press(VK_TAB, {VK_SHIFT});
  ASSERT_TRUE(wait_until([&] { return app_->focus() == control("编辑框4"); }));
  // The mouse over the buttons (the skin's hover) and a click on a caption.
  click(centre_of(control("按钮2")));
  click(centre_of(control("标签1")));
  ASSERT_TRUE(wait_until([&] { return !text_of(control("编辑框7")).empty(); }));
  EXPECT_FALSE(has_loaded(app_->pid(), L"oleacc.dll"));

  const Heard heard = hear(first);
  ASSERT_TRUE(SUCCEEDED(heard.status)) << std::hex << heard.status;
  EXPECT_EQ(heard.name, from_gbk(model::control_of(EditBox::编辑框1).accessible_name));
  EXPECT_TRUE(has_loaded(app_->pid(), L"oleacc.dll")) << "the check above sees nothing";
}

}  // namespace
}  // namespace kalvoro::e2e
