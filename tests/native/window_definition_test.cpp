#include "model/window_definition.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/handlers.h"
#include "model/skin_switch.h"

namespace kalvoro::model {
namespace {

TEST(WindowDefinition, HoldsEighteenLabelsFifteenBoxesThreeButtonsWithUniqueNames) {
  int labels = 0, boxes = 0, buttons = 0;
  std::set<std::string> names;
  std::set<EditBox> box_ids;
  for (const ControlDef& c : controls()) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    switch (c.kind) {
      case ControlKind::label:
        ++labels;
        break;
      case ControlKind::edit_box:
        ++boxes;
        ASSERT_TRUE(c.box.has_value()) << c.name;
        EXPECT_TRUE(box_ids.insert(*c.box).second) << c.name;
        EXPECT_EQ(std::string(c.name), "编辑框" + std::to_string(static_cast<int>(*c.box)));
        EXPECT_STREQ(c.text, "") << "every box starts empty";
        break;
      case ControlKind::button:
        ++buttons;
        break;
    }
    // Everything lies inside the client area of the 625 x 228 window.
    EXPECT_LE(c.left + c.width, 608) << c.name;
    EXPECT_LE(c.top + c.height, 177) << c.name;
  }
  EXPECT_EQ(labels, 18);
  EXPECT_EQ(boxes, 15);
  EXPECT_EQ(buttons, 3);
}

TEST(WindowDefinition, FocusOrderIsTheReverseDefinitionOrderOfTabStops) {
  const std::vector<std::string> expected = {
      "编辑框1",  "编辑框2", "编辑框3",  "编辑框4",  "按钮1",    "编辑框5",
      "编辑框10", "编辑框8", "编辑框7",  "编辑框6",  "编辑框11", "按钮2",
      "按钮4",    "编辑框9", "编辑框15", "编辑框14", "编辑框16", "编辑框17"};
  std::vector<std::string> actual;
  for (int index : focus_order())
    actual.push_back(controls()[static_cast<std::size_t>(index)].name);
  EXPECT_EQ(actual, expected);
}

TEST(WindowDefinition, OnlyTheFourResultBoxesAreReadOnlyAndCyan) {
  const std::set<EditBox> results = {EditBox::编辑框4, EditBox::编辑框7, EditBox::编辑框16,
                                     EditBox::编辑框17};
  for (const ControlDef& c : controls()) {
    if (c.kind != ControlKind::edit_box) {
      EXPECT_FALSE(c.read_only) << c.name;
      continue;
    }
    const bool result = results.count(*c.box) != 0;
    EXPECT_EQ(c.read_only, result) << c.name;
    EXPECT_EQ(c.look.text_colour, result ? kCyan : kGreen) << c.name;
    EXPECT_EQ(control_index(*c.box), &c - controls().data());
    EXPECT_EQ(control_index(c.name), &c - controls().data());
  }
}

// Every binding by control name, caption and handler: a swap of two
// handlers, or of two captions, fails here.
TEST(WindowDefinition, EachButtonAndKeyIsBoundToItsOwnHandler) {
  struct Binding {
    const char* name;
    Text caption;
    ClickHandler on_click;
    KeyDownHandler on_key_down;
  };
  const Binding bindings[] = {
      {"按钮1", "\xBC\xC6\xCB\xE3\xBE\xE0\xC0\xEB", &calc_throw_distance, nullptr},  // 计算距离
      {"按钮2", "\xBC\xC6\xCB\xE3\xB3\xDF\xB4\xE7", &calc_image_size, nullptr},      // 计算尺寸
      {"按钮4", "\xBC\xC6\xCB\xE3\xB3\xA4\xB8\xDF", &calc_screen_sides, nullptr},    // 计算长高
      {"编辑框1", "", nullptr, &credit_key_down},
  };
  int bound = 0;
  for (const ControlDef& c : controls()) {
    if (c.on_click == nullptr && c.on_key_down == nullptr) continue;
    ++bound;
    const Binding* expected = nullptr;
    for (const Binding& b : bindings) {
      if (std::string(b.name) == c.name) expected = &b;
    }
    ASSERT_NE(expected, nullptr) << c.name << " has a handler it should not have";
    EXPECT_STREQ(c.text, expected->caption) << c.name;
    EXPECT_EQ(c.on_click, expected->on_click) << c.name;
    EXPECT_EQ(c.on_key_down, expected->on_key_down) << c.name;
  }
  EXPECT_EQ(bound, 4) << "a binding is missing";
  EXPECT_EQ(main_window().on_created, &window_created);
  EXPECT_STREQ(main_window().title, "Kalvoro");
  EXPECT_EQ(main_window().width, 625);
  EXPECT_EQ(main_window().height, 228);
}

TEST(WindowDefinition, CentredOriginTruncatesAndMayBeNegative) {
  EXPECT_EQ(centred_origin(1024, 768), (Point{199, 270}));
  EXPECT_EQ(centred_origin(1920, 1080), (Point{647, 426}));
  EXPECT_EQ(centred_origin(626, 229), (Point{0, 0}));      // half a pixel truncated
  EXPECT_EQ(centred_origin(600, 200), (Point{-12, -14}));  // smaller than the window
  EXPECT_EQ(centred_origin(623, 225), (Point{-1, -1}));    // -1.5 truncates toward zero
}

}  // namespace
}  // namespace kalvoro::model
