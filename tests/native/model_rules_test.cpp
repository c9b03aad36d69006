// The window's rules without a window: what a key means (window keys,
// key_code, modifier_state), which handler an event reaches, the created
// event switching the skin on, and the exit routine that runs once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/dispatch.h"
#include "model/exit_routine.h"
#include "model/keys.h"
#include "model/memory_boxes.h"
#include "model/skin_switch.h"
#include "model/window_definition.h"
#include "tests/support/text_ledger.h"
#include "tests/support/worked_examples.h"

namespace kalvoro::model {
namespace {

// Only the low 8 bits are kept. Then keypad digits 96..105 drop by 48 and keypad - . / (109..111)
// rise by 80. For example, 0x160 has low byte 0x60 = 96, which gives 48.
TEST(KeyCode, KeypadIsReportedAsTheMainKeyboard) {
  struct Case {
    std::uint32_t virtual_key;
    std::int32_t key_code;
    const char* why;
  };
  const Case cases[] = {
      {96, 48, "keypad 0 -> 0"},
      {101, 53, "keypad 5 -> 5"},
      {105, 57, "keypad 9 -> 9, last of the digit range"},
      {109, 189, "keypad - -> main -"},
      {110, 190, "keypad . -> main ."},
      {111, 191, "keypad / -> main /"},
      {106, 106, "keypad * has no main-keyboard twin: unchanged"},
      {107, 107, "keypad + likewise"},
      {95, 95, "just below the keypad digits: unchanged"},
      {112, 112, "F1, just above keypad /: unchanged"},
      {35, 35, "End: the credit key"},
      {13, 13, "Enter"},
      {0x1A3, 0xA3, "only the low 8 bits count"},
      {0x160, 48, "high bits dropped before the keypad remap"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_code_of(c.virtual_key), c.key_code) << c.why << " (vk " << c.virtual_key << ")";
  }
}

// Held Ctrl, Shift and Alt add 1, 2 and 4. A held modifier is not counted when it is the key being
// pressed, under either its generic code (16..18) or its own left or right code. So 0xA5 with
// Shift and Alt held gives only 2.
TEST(ModifierState, SumsHeldKeysButNotThePressedOne) {
  struct Case {
    std::uint32_t virtual_key;
    bool ctrl, shift, alt;
    std::int32_t state;
    const char* why;
  };
  const Case cases[] = {
      {35, false, false, false, 0, "End alone"},
      {35, true, false, false, 1, "Ctrl+End"},
      {35, false, true, false, 2, "Shift+End"},
      {35, false, false, true, 4, "Alt+End (a system key-down)"},
      {35, true, true, true, 7, "all three"},
      {17, true, false, false, 0, "Ctrl pressed alone does not count itself"},
      {16, true, true, false, 1, "Shift pressed with Ctrl held"},
      {18, false, false, true, 0, "Alt alone"},
      {0xA2, true, false, false, 0, "left Ctrl by its own code"},
      {0xA5, false, true, true, 2, "right Alt by its own code, Shift held"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modifier_state_of(c.virtual_key, c.ctrl, c.shift, c.alt), c.state) << c.why;
  }
}

// Tab and Esc belong to the window only with exactly the listed modifiers. Any other combination
// gives none and leaves the key to the control.
TEST(WindowKeys, OnlyExactModifierCombinationsBelongToTheWindow) {
  struct Case {
    std::uint32_t virtual_key;
    std::int32_t modifiers;
    WindowKey meaning;
    const char* why;
  };
  const Case cases[] = {
      {9, 0, WindowKey::next_control, "Tab"},
      {9, kShiftHeld, WindowKey::previous_control, "Shift+Tab"},
      {27, 0, WindowKey::close, "Esc"},
      {9, kCtrlHeld, WindowKey::none, "Ctrl+Tab goes to the control"},
      {9, kAltHeld, WindowKey::none, "Alt+Tab goes to the control"},
      {9, kShiftHeld | kCtrlHeld, WindowKey::none, "Shift+Ctrl+Tab: Shift not alone"},
      {27, kShiftHeld, WindowKey::none, "Shift+Esc does not close"},
      {27, kAltHeld, WindowKey::none, "Alt+Esc does not close"},
      {13, 0, WindowKey::none, "Enter has no meaning of its own"},
      {112, 0, WindowKey::none, "F1: no help"},
      {35, 0, WindowKey::none, "End belongs to the box"},
  };
  for (const Case& c : cases) EXPECT_EQ(window_key(c.virtual_key, c.modifiers), c.meaning) << c.why;
}

// The skinning service as a fake: the styles it was asked for.
std::vector<std::int32_t> g_skin_styles;
int record_skin(std::int32_t style) {
  g_skin_styles.push_back(style);
  return 1;
}

// TearDown puts back the skin service it found and resumes handlers. A test that stops them
// therefore does not leave later tests with nothing dispatched.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_skin_styles.clear();
    previous_skin_ = attach_skin_service(&record_skin);
  }
  void TearDown() override {
    attach_skin_service(previous_skin_);
    resume_handlers();
    EXPECT_EQ(ledger_.live(), 0u);
  }
  // Sends the two arguments of a key_down event, key code then modifiers. The result tells whether
  // the control had a handler that ran.
  bool key(const char* control, std::int32_t key_code, std::int32_t modifiers) {
    const std::array<std::int32_t, 2> arguments{key_code, modifiers};
    return dispatch_event(control_index(control), Event::key_down, arguments);
  }
  bool click(const char* control) {
    return dispatch_event(control_index(control), Event::clicked, {});
  }

  SkinService previous_skin_ = nullptr;
  testing::TextLedger ledger_;
  MemoryBoxes boxes_;
  ScopedBoxStore attached_{boxes_};
};

// Taken from the shared constant; handlers_test checks its bytes.
const std::string kCredit = texts::kCredit;

// Each button runs its own row: with every row's worked inputs typed, a
// click fills exactly its row's result boxes with the worked texts and
// leaves every other result box empty, so a click dispatched to another
// control's handler shows as the wrong box written. (The bindings
// themselves are spelled out in window_definition_test.)
TEST_F(DispatchTest, EachButtonFillsOnlyItsOwnRow) {
  const auto& examples = testing::worked_examples();
  // Inputs are typed once for every row; only result boxes are reset between clicks.
  for (const testing::WorkedExample& example : examples) {
    for (const testing::BoxText& input : example.inputs) boxes_.type(input.box, input.text);
  }
  for (const testing::WorkedExample& example : examples) {
    for (const testing::WorkedExample& other : examples) {
      // Writing nullptr leaves the box showing "", which is what the check below expects of every
      // box but the clicked row's.
      for (const testing::BoxText& result : other.results) boxes_.write_text(result.box, nullptr);
    }
    EXPECT_TRUE(click(example.button)) << example.button;
    for (const testing::WorkedExample& other : examples) {
      for (const testing::BoxText& result : other.results) {
        EXPECT_EQ(boxes_.shown(result.box), &other == &example ? result.text : "")
            << example.button << " and box " << static_cast<int>(result.box);
      }
    }
  }
}

// Alt+End in 编辑框1 puts the credit text into 编辑框7.
TEST_F(DispatchTest, OnlyTheFirstBoxHasAKeyHandler) {
  using enum EditBox;
  // End in 编辑框1 reaches the credit key with its modifiers (what the key
  // does with them is handlers_test's).
  EXPECT_TRUE(key("编辑框1", 35, kAltHeld));
  EXPECT_EQ(boxes_.shown(编辑框7), kCredit);
  boxes_.type(编辑框7, "");
  EXPECT_TRUE(key("编辑框1", 13, 0)) << "Enter reaches the handler, which ignores it";
  EXPECT_FALSE(key("编辑框2", 35, 0)) << "End elsewhere has no handler";
  EXPECT_FALSE(key("按钮1", 35, 0));
  // The window itself has no key handler.
  EXPECT_FALSE(dispatch_event(kMainWindowSource, Event::key_down, std::array{35, 0}));
  EXPECT_FALSE(click("编辑框1")) << "boxes have no click handler";
  EXPECT_FALSE(click("标签1"));
  // kControlCount is one past the last control, so no handler is found.
  EXPECT_FALSE(dispatch_event(kControlCount, Event::clicked, {})) << "no such control";
  EXPECT_EQ(boxes_.shown(编辑框4), "");
}

TEST_F(DispatchTest, TheCreatedEventSwitchesTheSilverSkinOn) {
  EXPECT_TRUE(dispatch_event(kMainWindowSource, Event::created, {}));
  // One created event asks the service for style 3 once.
  EXPECT_EQ(g_skin_styles, (std::vector<std::int32_t>{3}));
  EXPECT_FALSE(dispatch_event(control_index("按钮1"), Event::created, {}))
      << "only the window has a created event";
  EXPECT_EQ(g_skin_styles.size(), 1u);
}

// While handlers are stopped, every dispatch returns false and writes nothing. The skin service is
// never asked. TearDown resumes handlers afterwards.
TEST_F(DispatchTest, NothingRunsOnceHandlersAreStopped) {
  using enum EditBox;
  stop_handlers();
  EXPECT_FALSE(key("编辑框1", 35, 0));
  EXPECT_FALSE(click("按钮1"));
  EXPECT_FALSE(dispatch_event(kMainWindowSource, Event::created, {}));
  EXPECT_EQ(boxes_.shown(编辑框7), "");
  EXPECT_EQ(boxes_.shown(编辑框4), "");
  EXPECT_TRUE(g_skin_styles.empty());
}

// Counted in a global so the capture-free lambdas can reach it.
int g_exit_runs = 0;

// A second run after the first does nothing. After a new registration, forget_exit_routine drops
// it, so the count stays at 1.
TEST(ExitRoutine, RunsOnceAndCanBeForgotten) {
  g_exit_runs = 0;
  register_exit_routine([] { ++g_exit_runs; });
  run_exit_routine();
  run_exit_routine();
  EXPECT_EQ(g_exit_runs, 1);
  register_exit_routine([] { ++g_exit_runs; });
  forget_exit_routine();
  run_exit_routine();
  EXPECT_EQ(g_exit_runs, 1);
}

}  // namespace
}  // namespace kalvoro::model
