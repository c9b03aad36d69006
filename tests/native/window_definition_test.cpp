#include "model/window_definition.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "calc/handlers.h"
#include "model/client_area.h"
#include "model/scale.h"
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
    // The window draws the text of labels and boxes; the skin draws the buttons.
    EXPECT_EQ(c.look.text.has_value(), c.kind != ControlKind::button) << c.name;
    // Everything lies inside the client area of the 625 x 228 window.
    EXPECT_LE(c.left + c.width, 608) << c.name;
    EXPECT_LE(c.top + c.height, 177) << c.name;
  }
  EXPECT_EQ(labels, 18);
  EXPECT_EQ(boxes, 15);
  EXPECT_EQ(buttons, 3);
}

// The window's title, spelled out here as the one check of it; the shell,
// the tests and the tools read it from the table.
TEST(WindowDefinition, TheWindowIsTitledKalvoro) { EXPECT_STREQ(kMainWindow.title, "Kalvoro"); }

// The focus order spelled out, as the one check of it: the end-to-end test
// walks the table's order.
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
    EXPECT_EQ(c.look.text->colour, result ? kCyan : kGreen) << c.name;
    EXPECT_EQ(control_index(*c.box), &c - controls().data());
    EXPECT_EQ(control_index(c.name), &c - controls().data());
  }
}

// A number that names no box finds no control; asking for its definition
// ends the process with a message instead of reading outside the table.
TEST(WindowDefinition, ANumberThatNamesNoBoxHasNoControl) {
  for (const int number : {0, 12, 13, 18, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(control_index(static_cast<EditBox>(number)), -1) << number;
  }
  EXPECT_DEATH(control_of(static_cast<EditBox>(12)), "names no edit box");
}

// Every binding by control name, caption and handler: a swap of two
// handlers, or of two captions, fails here. The one place that spells the
// bindings out; the other suites find a row's button by its handler.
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
  EXPECT_EQ(kMainWindow.on_created, &window_created);
}

// The boxes' names for screen readers, checked against the layout: a box's
// caption is the lowest label above it that spans its centre; where one
// caption serves two boxes, the part follows (the left box's word first);
// then the row. Labels have no name, and buttons say their caption (the
// system's name for them).
TEST(WindowDefinition, EachBoxIsNamedByTheCaptionOverItItsPartAndItsRow) {
  struct Parts {
    std::string caption, left, right;
  };
  const Parts shared[] = {
      {"F\xB9\xE2\xC8\xA6\xB7\xB6\xCE\xA7/mm", " \xC6\xF0", " \xD6\xB9"},  // F光圈范围/mm: 起, 止
      {"\xCD\xB6\xD3\xB0\xB1\xC8\xC1\xD0", " \xBF\xED", " \xB8\xDF"},      // 投影比列: 宽, 高
  };
  struct Row {
    int top;
    std::string said;
  };
  const Row rows[] = {
      {28, "\xA3\xAC\xB5\xDA\xD2\xBB\xD0\xD0"},   // ，第一行
      {90, "\xA3\xAC\xB5\xDA\xB6\xFE\xD0\xD0"},   // ，第二行
      {152, "\xA3\xAC\xB5\xDA\xC8\xFD\xD0\xD0"},  // ，第三行
  };
  const auto caption_of = [](const ControlDef& box) {
    const ControlDef* caption = nullptr;
    const int centre = box.left + box.width / 2;
    for (const ControlDef& c : controls()) {
      if (c.kind != ControlKind::label || c.top + c.height > box.top) continue;
      if (centre < c.left || centre >= c.left + c.width) continue;
      if (caption == nullptr || c.top > caption->top) caption = &c;
    }
    return caption;
  };
  std::set<std::string> names;
  for (const ControlDef& box : controls()) {
    if (box.kind != ControlKind::edit_box) {
      EXPECT_EQ(box.accessible_name, nullptr) << box.name;
      continue;
    }
    SCOPED_TRACE(box.name);
    ASSERT_NE(box.accessible_name, nullptr);
    const std::string name = box.accessible_name;
    EXPECT_TRUE(names.insert(name).second) << "named like another box";

    const ControlDef* caption = caption_of(box);
    ASSERT_NE(caption, nullptr);
    std::string expected = caption->text;
    const ControlDef* other = nullptr;  // the other box under the same caption
    for (const ControlDef& c : controls()) {
      if (c.kind == ControlKind::edit_box && &c != &box && caption_of(c) == caption) other = &c;
    }
    if (other != nullptr) {
      const Parts* parts = nullptr;
      for (const Parts& p : shared) {
        if (p.caption == expected) parts = &p;
      }
      ASSERT_NE(parts, nullptr) << "a caption over two boxes without words for its parts";
      expected += box.left < other->left ? parts->left : parts->right;
    }
    const Row* row = nullptr;
    for (const Row& r : rows) {
      if (r.top == box.top) row = &r;
    }
    ASSERT_NE(row, nullptr) << "a box off the three rows";
    expected += row->said;
    EXPECT_EQ(name, expected);
  }
  EXPECT_EQ(names.size(), 15u);
}

TEST(WindowDefinition, CentredOriginTruncatesAndMayBeNegative) {
  EXPECT_EQ(centred_origin(1024, 768), (Point{199, 270}));
  EXPECT_EQ(centred_origin(1920, 1080), (Point{647, 426}));
  EXPECT_EQ(centred_origin(626, 229), (Point{0, 0}));      // half a pixel truncated
  EXPECT_EQ(centred_origin(600, 200), (Point{-12, -14}));  // smaller than the window
  EXPECT_EQ(centred_origin(623, 225), (Point{-1, -1}));    // -1.5 truncates toward zero
  // A scaled window: 935 x 339 at 150 % on 1024 x 768.
  EXPECT_EQ(centred_origin(1024, 768, 935, 339), (Point{44, 214}));
}

// The controls reach x = 608 and y = 177, and the least gap any keeps from
// the top or left edge is 2 pixels: a client area that holds them is kept
// as it is, a side too short grows to the controls' extent plus those 2.
TEST(WindowDefinition, ClientAreaGrowsOnlyWhereAControlWouldBeCutOff) {
  struct Row {
    const char* why;
    Size inside, expected;
  };
  const Row rows[] = {
      {"the default caption", {619, 203}, {619, 203}},
      {"the lowest row just fits", {619, 177}, {619, 177}},
      {"one pixel short", {619, 176}, {619, 179}},
      {"a 61-pixel caption", {619, 161}, {619, 179}},
      {"a caption taller than the window", {619, -20}, {619, 179}},
      {"a wide frame", {607, 203}, {610, 203}},
      {"both", {600, 150}, {610, 179}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(client_area(row.inside), row.expected) << row.why;
  }
}

TEST(DisplayScale, RoundsToTheNearestPixelHalvesAwayFromZero) {
  struct Row {
    int pixels, dpi, expected;
  };
  const Row rows[] = {
      {625, 96, 625},   {-14, 96, -14},  // 100 %: unchanged
      {25, 144, 38},                     // 37.5 rounds up
      {-14, 120, -18},                   // -17.5 rounds away from zero
      {1, 120, 1},      {1, 144, 2},     // a one-pixel line: 1.25 and 1.5
      {3, 168, 5},                       // 5.25
      {608, 192, 1216}, {0, 144, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(scaled(row.pixels, row.dpi), row.expected) << row.pixels << " at " << row.dpi;
  }
}

TEST(DisplayScale, FontHeightsNeverRoundUp) {
  EXPECT_EQ(scaled_font_height(-14, 96), -14);
  EXPECT_EQ(scaled_font_height(-14, 120), -17);  // -17.5
  EXPECT_EQ(scaled_font_height(-16, 120), -20);
  EXPECT_EQ(scaled_font_height(-14, 144), -21);
  EXPECT_EQ(scaled_font_height(-16, 168), -28);
  EXPECT_EQ(scaled_font_height(-14, 192), -28);
}

// The header's example: 按钮4's place at 144 DPI. Its edges are scaled:
// left 790.5 -> 791, top 228, right 910.5 -> 911, bottom 265.5 -> 266.
TEST(DisplayScale, PlacesScaleTheirEdges) {
  EXPECT_EQ(scaled(Place{527, 152, 80, 25}, 144), (Place{791, 228, 120, 38}));
  EXPECT_EQ(scaled(Place{527, 152, 80, 25}, 96), (Place{527, 152, 80, 25}));
}

// Scaling edge by edge keeps the layout: at every DPI each control edge
// stands in the same order to every other control's edges as at 96 DPI
// (touching ones still touch, overlapping ones still overlap, gaps stay
// gaps), and at 96 DPI nothing moves.
TEST(DisplayScale, ControlsKeepTheirPlacesRelativeToEachOther) {
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int dpi = 96; dpi <= 480; dpi += 12) {
    SCOPED_TRACE(dpi);
    for (const ControlDef& a : controls()) {
      const Place pa = scaled(Place{a.left, a.top, a.width, a.height}, dpi);
      if (dpi == 96) {
        EXPECT_EQ(pa, (Place{a.left, a.top, a.width, a.height})) << a.name;
      }
      EXPECT_GT(pa.width, 0) << a.name;
      EXPECT_GT(pa.height, 0) << a.name;
      for (const ControlDef& b : controls()) {
        const Place pb = scaled(Place{b.left, b.top, b.width, b.height}, dpi);
        const int edges96[][2] = {{a.left + a.width, b.left},
                                  {a.top + a.height, b.top},
                                  {a.left, b.left},
                                  {a.top, b.top}};
        const int edges[][2] = {{pa.left + pa.width, pb.left},
                                {pa.top + pa.height, pb.top},
                                {pa.left, pb.left},
                                {pa.top, pb.top}};
        for (std::size_t e = 0; e < 4; ++e) {
          ASSERT_EQ(sign(edges[e][0] - edges[e][1]), sign(edges96[e][0] - edges96[e][1]))
              << a.name << " and " << b.name << ", edge pair " << e;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kalvoro::model
