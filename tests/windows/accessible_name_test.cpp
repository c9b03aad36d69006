// kalvoro.exe as a screen reader sees it: a separate process reads the MSAA
// client object of each box and button the way a reader gets it
// (AccessibleObjectFromWindow), and looks at which DLLs the program has
// loaded before and after a reader asks, and from where.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <set>
#include <string>
#include <vector>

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

// The full path of the process's module of this file name; empty when it
// has none loaded.
std::wstring loaded_path(DWORD pid, const wchar_t* file_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snapshot == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "no module list of process " << pid << ": " << GetLastError();
    return {};
  }
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  std::wstring path;
  for (BOOL more = Module32FirstW(snapshot, &module); more && path.empty();
       more = Module32NextW(snapshot, &module)) {
    if (lstrcmpiW(module.szModule, file_name) == 0) path = module.szExePath;
  }
  CloseHandle(snapshot);
  return path;
}

bool has_loaded(DWORD pid, const wchar_t* file_name) {
  return !loaded_path(pid, file_name).empty();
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

// A folder of the program's own, with an oleacc.dll planted beside it
// (tests/windows/planted_dll.cpp), removed at the end.
class PlantedFolder {
 public:
  PlantedFolder(const std::wstring& program, const std::wstring& planted) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"kalvoro-planted-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder_.c_str(), nullptr);
    program_ = folder_ + L"\\kalvoro.exe";
    dll_ = folder_ + L"\\oleacc.dll";
    ready_ = CopyFileW(program.c_str(), program_.c_str(), FALSE) &&
             CopyFileW(planted.c_str(), dll_.c_str(), FALSE);
  }
  ~PlantedFolder() {
    DeleteFileW(program_.c_str());
    DeleteFileW(dll_.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  PlantedFolder(const PlantedFolder&) = delete;
  PlantedFolder& operator=(const PlantedFolder&) = delete;

  bool ready() const { return ready_; }
  const std::wstring& program() const { return program_; }

 private:
  std::wstring folder_, program_, dll_;
  bool ready_ = false;
};

// Whether `path` is a file of the system folder.
bool in_system_folder(const std::wstring& path) {
  wchar_t system[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring folder = std::wstring(system, n) + L"\\";
  return path.size() > folder.size() &&
         CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL &&
         path.find(L'\\', folder.size()) == std::wstring::npos;
}

// The program started from a folder with an oleacc.dll planted beside it,
// with the system's loader as it is here (LOAD_LIBRARY_SEARCH_SYSTEM32) and
// as where kernel32 has no AddDllDirectory (Vista, 7 without its loader
// update; the test build's switch): each time the names are served, with
// the system's oleacc.dll, never the planted one.
class PlantedOleaccTest : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    program_ = program_from_environment("KALVORO_TESTHOOKS_EXE");
    planted_ = program_from_environment("KALVORO_PLANTED_DLL");
    if (program_.empty() || planted_.empty()) GTEST_SKIP() << "built without KALVORO_TEST_HOOKS";
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override {
    if (!program_.empty() && !planted_.empty()) CoUninitialize();
  }
  std::wstring program_, planted_;
};

TEST_P(PlantedOleaccTest, NamesComeFromTheSystemsOleaccNotThePlantedOne) {
  const PlantedFolder folder(program_, planted_);
  ASSERT_TRUE(folder.ready());
  SetEnvironmentVariableW(L"KALVORO_TEST_LOADER", *GetParam() != L'\0' ? GetParam() : nullptr);
  App app(folder.program());
  SetEnvironmentVariableW(L"KALVORO_TEST_LOADER", nullptr);
  ASSERT_NE(app.wait_main_window(), nullptr);
  ASSERT_TRUE(wait_until([&] { return app.children().size() == model::kControlCount; }));

  const std::vector<HWND> children = app.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& def = model::controls()[i];
    if (def.kind != model::ControlKind::edit_box) continue;
    const Heard heard = hear(children[i]);
    ASSERT_TRUE(SUCCEEDED(heard.status)) << def.name << std::hex << heard.status;
    EXPECT_EQ(heard.name, from_gbk(def.accessible_name)) << def.name;
  }
  const std::wstring oleacc = loaded_path(app.pid(), L"oleacc.dll");
  EXPECT_TRUE(in_system_folder(oleacc)) << "oleacc.dll from " << to_gbk(oleacc);
}

INSTANTIATE_TEST_SUITE_P(Loaders, PlantedOleaccTest, ::testing::Values(L"", L"no-dll-directories"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           return *info.param == L'\0' ? std::string("WithDllDirectories")
                                                       : std::string("WithoutDllDirectories");
                         });

}  // namespace
}  // namespace kalvoro::e2e
