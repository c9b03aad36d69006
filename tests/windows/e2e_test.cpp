// kalvoro.exe end to end: a separate process starts it, drives it with real
// input (SendInput keys, characters and mouse clicks) and reads it from
// outside. Each test starts its own copy.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>

#include "model/window_definition.h"
#include "tests/support/worked_examples.h"
#include "tests/windows/e2e_driver.h"
#include "tests/windows/screen_capture.h"

namespace kalvoro::e2e {
namespace {

using testing::worked_examples;

const std::string kCredit = texts::kCredit;
constexpr DWORD kFatalStatus = 0xFFFFFFFF;

class KalvoroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = start_program();
    ASSERT_NE(app_, nullptr);
  }

  HWND control(const std::string& name) const { return app_->control(name); }
  // The name of an edit box in the window table.
  static std::string name_of(EditBox box) { return model::control_of(box).name; }
  std::string shown(const std::string& name) const { return to_gbk(text_of(control(name))); }
  bool focus_is(const std::string& name) const { return app_->focus() == control(name); }
  bool shows(const std::string& name, const std::string& gbk) const { return shown(name) == gbk; }

  // Puts the focus in a box by clicking it, then types.
  void click_and_type(const std::string& name, const std::wstring& text) {
    click(centre_of(control(name)));
    ASSERT_TRUE(wait_until([&] { return focus_is(name); })) << name;
    type(text);
    ASSERT_TRUE(wait_until([&] { return text_of(control(name)) == text; })) << name;
  }

  // Every key sent so far has been served once a marker character typed
  // into the focused box `name` shows up there (input is served in order).
  void sync_through(const std::string& name) {
    type(L"#");
    ASSERT_TRUE(wait_until([&] { return text_of(control(name)).find(L'#') != std::wstring::npos; }))
        << name << " never received the marker; it holds '" << shown(name) << "'";
  }

  std::unique_ptr<App> app_;
};

TEST_F(KalvoroTest, StartsCentredWithEveryControlInPlaceAndFocusInTheFirstBox) {
  const HWND window = app_->main_window();
  const model::WindowDef& table = model::kMainWindow;
  EXPECT_EQ(text_of(window), from_gbk(table.title));
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, table.width);
  EXPECT_EQ(outer.bottom - outer.top, table.height);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(outer.left, (screen_width - table.width) / 2) << "screen width " << screen_width;
  EXPECT_EQ(outer.top, (screen_height - table.height) / 2) << "screen height " << screen_height;
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(GetForegroundWindow(), window);

  POINT client{0, 0};
  ClientToScreen(window, &client);
  const std::vector<HWND> children = app_->children();  // stacking order, topmost first
  for (std::size_t i = 0; i < children.size(); ++i) {
    const model::ControlDef& def = model::controls()[i];
    SCOPED_TRACE(def.name);
    const HWND child = children[i];
    RECT r{};
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left - client.x, def.left);
    EXPECT_EQ(r.top - client.y, def.top);
    EXPECT_EQ(r.right - r.left, def.width);
    EXPECT_EQ(r.bottom - r.top, def.height);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsWindowEnabled(child));
    std::array<wchar_t, 32> class_name{};
    GetClassNameW(child, class_name.data(), static_cast<int>(class_name.size()));
    const wchar_t* expected_class = def.kind == model::ControlKind::label    ? L"Static"
                                    : def.kind == model::ControlKind::button ? L"Button"
                                                                             : L"Edit";
    EXPECT_EQ(lstrcmpiW(class_name.data(), expected_class), 0);
    const LONG child_style = GetWindowLongW(child, GWL_STYLE);
    EXPECT_EQ((child_style & WS_TABSTOP) != 0, def.kind != model::ControlKind::label);
    if (def.kind == model::ControlKind::edit_box) {
      EXPECT_EQ((child_style & ES_READONLY) != 0, def.read_only);
      EXPECT_EQ(child_style & (ES_CENTER | ES_RIGHT),
                def.look.text->align == model::Align::centre ? ES_CENTER : ES_LEFT);
      EXPECT_EQ(text_of(child), L"") << "every box starts empty";
    } else {
      EXPECT_EQ(text_of(child), from_gbk(def.text));
    }
  }
  EXPECT_TRUE(wait_until([&] { return focus_is("编辑框1"); }));
}

TEST_F(KalvoroTest, EachRowComputesItsWorkedExample) {
  for (const testing::WorkedExample& example : worked_examples()) {
    SCOPED_TRACE(example.row);
    for (const testing::BoxText& input : example.inputs) {
      click_and_type(name_of(input.box), from_gbk(input.text));
    }
    click(centre_of(control(example.button)));
    for (const testing::BoxText& result : example.results) {
      const std::string box = name_of(result.box);
      EXPECT_TRUE(wait_until([&] { return shows(box, result.text); })) << box << ": " << shown(box);
    }
  }
  // Each row wrote only its own result boxes.
  for (const testing::WorkedExample& example : worked_examples()) {
    for (const testing::BoxText& result : example.results) {
      EXPECT_EQ(shown(name_of(result.box)), result.text);
    }
  }
}

TEST_F(KalvoroTest, TabWalksTheFocusOrderAndShiftTabGoesBack) {
  // The window table's focus order (spelled out by its own test), from the
  // first box round to it again.
  const auto order = model::focus_order();
  const auto at = [&](std::size_t i) -> std::string {
    return model::controls()[static_cast<std::size_t>(order[i % order.size()])].name;
  };
  ASSERT_TRUE(wait_until([&] { return focus_is(at(0)); }));
  for (std::size_t i = 1; i <= order.size(); ++i) {
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus_is(at(i)); })) << "Tab should reach " << at(i);
  }
  const std::size_t last = order.size() - 1;
  press(VK_TAB, {VK_SHIFT});
  EXPECT_TRUE(wait_until([&] { return focus_is(at(last)); }));
  press(VK_TAB, {VK_SHIFT});
  EXPECT_TRUE(wait_until([&] { return focus_is(at(last - 1)); }));
  // Ctrl+Tab is no window key: the focus stays.
  press(VK_TAB, {VK_CONTROL});
  press(VK_TAB);
  EXPECT_TRUE(wait_until([&] { return focus_is(at(last)); }));
}

TEST_F(KalvoroTest, EndInTheFirstBoxWritesTheCreditAndStillMovesTheCaret) {
  ASSERT_TRUE(wait_until([&] { return focus_is("编辑框1"); }));
  type(L"123");
  ASSERT_TRUE(wait_until([&] { return shows("编辑框1", "123"); }));

  press(VK_HOME);
  press(VK_END);
  EXPECT_TRUE(wait_until([&] { return shows("编辑框7", kCredit); })) << shown("编辑框7");
  EXPECT_TRUE(wait_until([&] { return selection_of(control("编辑框1")) == std::pair{3ul, 3ul}; }));

  set_text(control("编辑框7"), L"");
  press(VK_HOME);
  press(VK_END, {VK_SHIFT});
  EXPECT_TRUE(wait_until([&] { return shows("编辑框7", kCredit); }));
  EXPECT_TRUE(wait_until([&] {
    return selection_of(control("编辑框1")) == std::pair{0ul, 3ul};
  })) << "Shift+End selects to the end";

  set_text(control("编辑框7"), L"");
  press(VK_END, {VK_MENU});
  EXPECT_TRUE(wait_until([&] { return shows("编辑框7", kCredit); })) << "Alt+End";

  // Pressed twice: the same single text, never appended.
  press(VK_END);
  press(VK_END);
  sync_through("编辑框1");
  EXPECT_EQ(shown("编辑框7"), kCredit);
  EXPECT_EQ(shown("编辑框1"), "123#");
}

TEST_F(KalvoroTest, EndElsewhereAndEnterChangeNothing) {
  click_and_type("编辑框2", L"5");
  press(VK_END);
  sync_through("编辑框2");
  EXPECT_EQ(shown("编辑框7"), "");

  // Row 1 filled in with its worked example: Enter in a box and on the
  // focused button computes nothing; Space on the button does.
  const testing::WorkedExample& row1 = testing::throw_distance_example();
  // Typed last to first, so that the focus ends in 编辑框1.
  for (auto input = row1.inputs.rbegin(); input != row1.inputs.rend(); ++input) {
    click_and_type(name_of(input->box), from_gbk(input->text));
  }
  const std::string first = name_of(row1.inputs[0].box);
  press(VK_RETURN);
  sync_through(first);
  EXPECT_EQ(shown(first), row1.inputs[0].text + "#");
  set_text(control(first), from_gbk(row1.inputs[0].text));
  for (int i = 0; i < 4; ++i) press(VK_TAB);
  ASSERT_TRUE(wait_until([&] { return focus_is("按钮1"); }));
  press(VK_END);
  press(VK_RETURN);
  press(VK_TAB);  // served after Enter: once the focus has moved, Enter is done
  ASSERT_TRUE(wait_until([&] { return focus_is("编辑框5"); }));
  EXPECT_EQ(shown("编辑框4"), "") << "Enter clicked the button";
  EXPECT_EQ(shown("编辑框7"), "") << "End on a button wrote the credit";
  press(VK_TAB, {VK_SHIFT});
  ASSERT_TRUE(wait_until([&] { return focus_is("按钮1"); }));
  press(VK_SPACE);
  const testing::BoxText& result = row1.results[0];
  EXPECT_TRUE(wait_until([&] { return shows(name_of(result.box), result.text); }))
      << "Space clicks the focused button";
}

TEST_F(KalvoroTest, KeypadDigitsTypeDigits) {
  ASSERT_TRUE(wait_until([&] { return focus_is("编辑框1"); }));
  // Num Lock lives in Wine's server, shared by every program of the run, and
  // only its effect on the program tells it from here: with it off a keypad
  // digit types nothing and only the sync mark shows. A program started after
  // an earlier one turned it on may not see that state, so one toggle can
  // turn it off for both: the key is pressed until a keypad digit types
  // (two presses at most cover both views), deciding after each press.
  press(VK_NUMPAD1);
  sync_through("编辑框1");
  for (int toggles = 0; toggles < 2 && shown("编辑框1") == "#"; ++toggles) {
    press(VK_NUMLOCK);
    set_text(control("编辑框1"), L"");
    press(VK_NUMPAD1);
    sync_through("编辑框1");
  }
  ASSERT_EQ(shown("编辑框1"), "1#");
  set_text(control("编辑框1"), L"");
  press(VK_NUMPAD1);
  press(VK_NUMPAD0);
  press(VK_DECIMAL);
  press(VK_NUMPAD5);
  EXPECT_TRUE(wait_until([&] { return shows("编辑框1", "10.5"); })) << shown("编辑框1");
  EXPECT_EQ(shown("编辑框7"), "") << "keypad digits are no End key";
}

// The window's close paths, each ending the process with status 0.
enum class CloseBy { close_button, system_menu_keys, system_command, alt_f4, escape };

class ClosePathTest : public KalvoroTest, public ::testing::WithParamInterface<CloseBy> {};

POINT close_button_of(HWND window) {
  // The caption's close button, found by asking the window what lies under
  // points along its caption from the right edge.
  RECT r{};
  GetWindowRect(window, &r);
  const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = r.right - 2; x > r.right - 80; --x) {
    DWORD_PTR hit = 0;
    SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit);
    if (hit == HTCLOSE) return {x - 3, y};
  }
  ADD_FAILURE() << "no close button found";
  return {r.right - 10, y};
}

TEST_P(ClosePathTest, EndsWithStatusZero) {
  const HWND window = app_->main_window();
  switch (GetParam()) {
    case CloseBy::close_button:
      click(close_button_of(window));
      break;
    case CloseBy::system_menu_keys:
      press(VK_SPACE, {VK_MENU});
      ASSERT_TRUE(wait_until([&] { return app_->top_window(L"#32768") != nullptr; }))
          << "no system menu";
      press('C');
      break;
    case CloseBy::system_command:
      PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case CloseBy::alt_f4:
      press(VK_F4, {VK_MENU});
      break;
    case CloseBy::escape:
      // From a button, six controls back from 编辑框1: Esc belongs to the
      // window whatever has the focus.
      for (int i = 0; i < 6; ++i) press(VK_TAB, {VK_SHIFT});
      ASSERT_TRUE(wait_until([&] { return focus_is("按钮4"); }));
      press(VK_ESCAPE, {VK_SHIFT});  // not the window's key: nothing
      press(VK_TAB);                 // served after it
      ASSERT_TRUE(wait_until([&] { return focus_is("编辑框9"); }));
      ASSERT_TRUE(IsWindow(window)) << "Shift+Esc closed the window";
      press(VK_ESCAPE);
      break;
  }
  EXPECT_EQ(app_->wait_exit(), 0u);
}

std::string close_path_name(const ::testing::TestParamInfo<CloseBy>& info) {
  constexpr std::array<const char*, 5> kNames = {"CloseButton", "SystemMenuKeys", "SystemCommand",
                                                 "AltF4", "Escape"};
  return kNames.at(static_cast<std::size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Kalvoro, ClosePathTest,
                         ::testing::Values(CloseBy::close_button, CloseBy::system_menu_keys,
                                           CloseBy::system_command, CloseBy::alt_f4,
                                           CloseBy::escape),
                         close_path_name);

// The second copy gets a command line; it is ignored.
TEST_F(KalvoroTest, TwoCopiesRunSideBySideAndFocusComesBack) {
  press(VK_TAB);
  press(VK_TAB);
  ASSERT_TRUE(wait_until([&] { return focus_is("编辑框3"); }));
  type(L"7");
  ASSERT_TRUE(wait_until([&] { return shows("编辑框3", "7"); }));

  const std::unique_ptr<App> second = start_program(L"20 30 /? --help \"\u6295\u5F71\" -1e39");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->pid(), app_->pid());
  for (const model::ControlDef& c : model::controls()) {
    if (c.kind == model::ControlKind::edit_box) {
      EXPECT_EQ(text_of(second->control(c.name)), L"") << c.name;
    }
  }
  const HWND second_first_box = second->control("编辑框1");
  ASSERT_TRUE(wait_until([&] { return second->focus() == second_first_box; }));
  type(L"42");
  EXPECT_TRUE(wait_until([&] { return text_of(second_first_box) == L"42"; }));
  EXPECT_EQ(shown("编辑框1"), "") << "typing went to the other copy";
  EXPECT_EQ(shown("编辑框3"), "7");

  press(VK_ESCAPE);
  EXPECT_EQ(second->wait_exit(), 0u);
  // Back to the first copy: the focus is where it was left.
  ASSERT_TRUE(bring_to_front(app_->main_window()));
  EXPECT_TRUE(wait_until([&] { return focus_is("编辑框3"); }));
  press(VK_ESCAPE);
  EXPECT_EQ(app_->wait_exit(), 0u);
}

// The test build that injects failures: the fatal failure path, and the
// window when the skin cannot be switched on.
class FatalPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = program_from_environment("KALVORO_TESTHOOKS_EXE");
    if (program_.empty()) GTEST_SKIP() << "built without KALVORO_TEST_HOOKS";
    reset_keyboard();
  }
  // The error box: ownerless, with the error icon; returns it.
  static HWND wait_error_box(App& app) {
    HWND box = nullptr;
    EXPECT_TRUE(wait_until([&] { return (box = app.top_window(L"#32770")) != nullptr; }))
        << "no message box";
    if (box == nullptr) return nullptr;
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "the box belongs to a window";
    bool has_icon = false;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) has_icon = true;
    }
    EXPECT_TRUE(has_icon);
    EXPECT_FALSE(text_of(GetDlgItem(box, 0xFFFF)).empty()) << "the box says nothing";
    return box;
  }
  static void dismiss(HWND box) {
    ASSERT_TRUE(bring_to_front(box));
    press(VK_RETURN);
  }
  std::wstring program_;
};

// Start-up failures that end in the error box before the window is shown:
// the test's name, the injected failure, and a part of the box's message,
// if it must say something in particular.
struct StartUpFailure {
  const char* name;
  const wchar_t* injected;
  const wchar_t* message_part;
};

class FatalStartUpTest : public FatalPathTest,
                         public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(FatalStartUpTest, EndsInTheErrorBoxWithMinusOne) {
  App app(program_, GetParam().injected);
  const HWND box = wait_error_box(app);
  ASSERT_NE(box, nullptr);
  if (GetParam().message_part != nullptr) {
    EXPECT_NE(text_of(GetDlgItem(box, 0xFFFF)).find(GetParam().message_part), std::wstring::npos)
        << "not the expected message";
  }
  EXPECT_EQ(app.main_window_now(), nullptr);
  dismiss(box);
  EXPECT_EQ(app.wait_exit(), kFatalStatus);
}

INSTANTIATE_TEST_SUITE_P(Kalvoro, FatalStartUpTest,
                         ::testing::Values(
                             // The window cannot be created.
                             StartUpFailure{"WindowCannotBeCreated", L"window", nullptr},
                             // Every operator new fails: the first one, for the window's title,
                             // ends the start-up in the out-of-memory box rather than in a crash.
                             StartUpFailure{"HeapAllocationFails", L"heap", L"内存不足"},
                             // No font can be made: no control is shown in a font other than its
                             // own, so the window is not built, and the program says so.
                             StartUpFailure{"FontCannotBeMade", L"font", nullptr}),
                         [](const ::testing::TestParamInfo<StartUpFailure>& info) {
                           return std::string(info.param.name);
                         });

// The same test build with the skinning service's creation hook refused:
// the window comes up all the same, in the platform's own look (each edit
// box keeps its thin sunken edge, drawn in the system's shadow colour,
// instead of the skin's flat frame), and works as ever.
TEST_F(FatalPathTest, SkinThatCannotBeSwitchedOnLeavesThePlatformLook) {
  App app(program_, L"skin");
  const HWND window = app.wait_main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(bring_to_front(window));
  const test::Colour shadow = test::from_ref(GetSysColor(COLOR_BTNSHADOW));
  for (const model::ControlDef& def : model::controls()) {
    if (def.kind != model::ControlKind::edit_box) continue;
    SCOPED_TRACE(def.name);
    const HWND edit = app.control(def.name);
    EXPECT_NE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
    const RECT r = test::window_area(edit);
    const int mid_x = (r.left + r.right) / 2;
    EXPECT_TRUE(wait_until([&] { return test::Capture(r).at(mid_x, r.top) == shadow; }))
        << "top edge " << test::Capture(r).at(mid_x, r.top) << ", not the shadow " << shadow;
  }

  const testing::WorkedExample& example = worked_examples().front();
  for (const testing::BoxText& input : example.inputs) {
    const HWND box = app.control(input.box);
    click(centre_of(box));
    ASSERT_TRUE(wait_until([&] { return app.focus() == box; }));
    type(from_gbk(input.text));
    ASSERT_TRUE(wait_until([&] { return to_gbk(text_of(box)) == input.text; }));
  }
  click(centre_of(app.control(example.button)));
  for (const testing::BoxText& result : example.results) {
    EXPECT_TRUE(
        wait_until([&] { return to_gbk(text_of(app.control(result.box))) == result.text; }));
  }
  press(VK_ESCAPE);
  EXPECT_EQ(app.wait_exit(), 0u);
}

TEST_F(FatalPathTest, TextAllocationFailureStopsEveryHandler) {
  App app(program_, L"text");
  const HWND window = app.wait_main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(bring_to_front(window));
  const auto children = app.children();
  ASSERT_EQ(children.size(), std::size_t{model::kControlCount});
  click(centre_of(app.control("按钮1")));
  const HWND box = wait_error_box(app);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(window)) << "MainWindow stays on the screen meanwhile";
  // A second click would fail again if its handler ran: a second box, or
  // (a failure during the first) the process ending at once.
  click(centre_of(app.control("按钮2")));
  // Input is served in order: once a click into a box has moved the focus
  // there, the button's click before it has been served, handler and all.
  const HWND marker = app.control("编辑框10");  // at the left, clear of the box
  click(centre_of(marker));
  const bool served =
      wait_until([&] { return app.focus() == marker || app.wait_exit(0) != STILL_ACTIVE; });
  ASSERT_EQ(app.wait_exit(0), STILL_ACTIVE)
      << "the second click ran its handler: the program ended";
  ASSERT_TRUE(served) << "the click on the box after the button was never served";
  EXPECT_EQ(app.count_top_windows(L"#32770"), 1);
  EXPECT_EQ(text_of(app.control("编辑框4")), L"");
  EXPECT_EQ(text_of(app.control("编辑框7")), L"");
  dismiss(box);
  EXPECT_EQ(app.wait_exit(), kFatalStatus);
}

}  // namespace
}  // namespace kalvoro::e2e
