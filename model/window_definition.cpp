/*
 * Defines the window's controls as one compile-time table. Each entry holds its place at 96 DPI,
 * its look and text, its bound box and its handlers, with GBK captions and accessible names joined
 * from shared parts through FixedText. The focus order is derived from the same table, last entry
 * first. Static assertions check that kFocusCount matches the table's tab stops and that every box
 * the rows read or write has a control. controls(), focus_order() and the two control_index
 * lookups expose the table, and dispatch_event indexes it by source.
 */
#include "model/window_definition.h"

#include "calc/handlers.h"
#include "calc/rows.h"

namespace kalvoro::model {

namespace {

// Looks by group.
constexpr Appearance kInputCaption{FontId::caption, TextLook{kCaptionGrey, kBlack, Align::centre}};
// Captions over result boxes take kResultPeach where the input captions take grey; both centre
// their text on black.
constexpr Appearance kResultCaption{FontId::caption, TextLook{kResultPeach, kBlack, Align::centre}};
constexpr Appearance kDashLabel{FontId::default_gui, TextLook{kGreen, kBlack, Align::left}};
constexpr Appearance kColonLabel{FontId::colon, TextLook{kGreen, kBlack, Align::left}};
constexpr Appearance kArrow{FontId::box_text, TextLook{kArrowOrange, kBlack, Align::left}};
constexpr Appearance kInputBox{FontId::box_text, TextLook{kGreen, kBlack, Align::centre}};
constexpr Appearance kResultBox{FontId::box_text, TextLook{kCyan, kBlack, Align::centre}};
constexpr Appearance kButton{FontId::default_gui};

// Captions, GBK.
constexpr auto kScreenHeight = fixed("\xC6\xC1\xC4\xBB\xB8\xDF\xB6\xC8");  // 屏幕高度
constexpr auto kScreenLength = fixed("\xC6\xC1\xC4\xBB\xB3\xA4\xB6\xC8");  // 屏幕长度
constexpr auto kRatio = fixed("\xCD\xB6\xD3\xB0\xB1\xC8\xC1\xD0");         // 投影比列
constexpr auto kImageInches =
    fixed("\xCD\xB6\xD3\xB0\xB3\xDF\xB4\xE7/\xD3\xA2\xB4\xE7");  // 投影尺寸/英寸
// The button captions are never joined into a name, so they stay plain Text literals instead of
// FixedText.
constexpr Text kCalcSides = "\xBC\xC6\xCB\xE3\xB3\xA4\xB8\xDF";  // 计算长高
constexpr Text kCalcSize = "\xBC\xC6\xCB\xE3\xB3\xDF\xB4\xE7";   // 计算尺寸
constexpr auto kThrowMetres = fixed("\xCD\xB6\xD3\xB0\xBE\xE0\xC0\xEB/\xC3\xD7");  // 投影距离/米
constexpr auto kChipInches = fixed("\xBE\xA7\xC6\xAC/\xD3\xA2\xB4\xE7");           // 晶片/英寸
constexpr auto kFocalRange = fixed("F\xB9\xE2\xC8\xA6\xB7\xB6\xCE\xA7/mm");  // F光圈范围/mm
constexpr Text kCalcDistance = "\xBC\xC6\xCB\xE3\xBE\xE0\xC0\xEB";           // 计算距离
constexpr Text kColon = "\xA3\xBA";                                          // ： U+FF1A
constexpr Text kShortArrow = "=====>";
constexpr Text kLongArrow = "============>";

// The edit boxes' accessible names, GBK: the caption over the box; where
// one caption serves two boxes, which part of it the box is; the row.
// 起 and 止 are the two ends of a range, 宽 and 高 the ratio's width and
// height parts.
constexpr auto kFrom = fixed(" \xC6\xF0");                         // " 起"
constexpr auto kTo = fixed(" \xD6\xB9");                           // " 止"
constexpr auto kWidth = fixed(" \xBF\xED");                        // " 宽"
constexpr auto kHeight = fixed(" \xB8\xDF");                       // " 高"
constexpr auto kRow1 = fixed("\xA3\xAC\xB5\xDA\xD2\xBB\xD0\xD0");  // "，第一行"
constexpr auto kRow2 = fixed("\xA3\xAC\xB5\xDA\xB6\xFE\xD0\xD0");  // "，第二行"
constexpr auto kRow3 = fixed("\xA3\xAC\xB5\xDA\xC8\xFD\xD0\xD0");  // "，第三行"

// Each name is the caption, then the part where one caption serves two boxes, then the row.
// operator+ sizes each result at compile time from the lengths of its parts.
constexpr auto kNameFocalFrom1 = kFocalRange + kFrom + kRow1;
constexpr auto kNameFocalTo1 = kFocalRange + kTo + kRow1;
constexpr auto kNameChip1 = kChipInches + kRow1;
constexpr auto kNameImage1 = kImageInches + kRow1;
constexpr auto kNameDistance1 = kThrowMetres + kRow1;
constexpr auto kNameFocalFrom2 = kFocalRange + kFrom + kRow2;
constexpr auto kNameFocalTo2 = kFocalRange + kTo + kRow2;
constexpr auto kNameChip2 = kChipInches + kRow2;
constexpr auto kNameDistance2 = kThrowMetres + kRow2;
constexpr auto kNameImage2 = kImageInches + kRow2;
// Row 3's ratio boxes share one caption, 标签16, so the part tells them apart: 编辑框15 at left 120 is
// the width, 编辑框14 at 159 the height, and the colon label at 146 sits between them.
constexpr auto kNameImage3 = kImageInches + kRow3;
constexpr auto kNameRatioWidth = kRatio + kWidth + kRow3;
constexpr auto kNameRatioHeight = kRatio + kHeight + kRow3;
constexpr auto kNameLength = kScreenLength + kRow3;
constexpr auto kNameHeight = kScreenHeight + kRow3;

constexpr ControlDef make_label(const char* name, int l, int t, int w, int h, Text text,
                                Appearance look) {
  return {ControlKind::label, name, l, t, w, h, text, look};
}
constexpr ControlDef make_edit(const char* name, EditBox box, int l, int t, int w, int h,
                               Text accessible_name, bool read_only = false,
                               KeyDownHandler key_down = nullptr) {
  // Every edit box starts with texts::kEmpty. read_only both picks the look (cyan result box,
  // green input box) and is stored in the entry; no edit box gets a click handler.
  return {ControlKind::edit_box,
          name,
          l,
          t,
          w,
          h,
          texts::kEmpty,
          read_only ? kResultBox : kInputBox,
          read_only,
          box,
          nullptr,
          key_down,
          accessible_name};
}
constexpr ControlDef make_button(const char* name, int l, int t, int w, int h, Text text,
                                 ClickHandler click) {
  // Buttons are never read-only, name no box ({} value-initialises it), take no key-down handler
  // and leave the accessible name out.
  return {ControlKind::button, name, l, t, w, h, text, kButton, false, {}, click, nullptr};
}

// Passed as make_edit's read_only argument by the four result boxes: 编辑框17, 16, 7 and 4.
constexpr bool kReadOnly = true;

// An entry's position is the source index dispatch_event uses and, reversed, its place in the
// focus order, so moving an entry changes both. Rows sit at top 28, 90 and 152. 编辑框1 is the only
// entry with a key-down handler.
constexpr std::array<ControlDef, kControlCount> kControls{{
    make_label("标签18", 442, 126, 80, 24, kScreenHeight.c_str(), kResultCaption),
    make_label("标签17", 335, 126, 80, 24, kScreenLength.c_str(), kResultCaption),
    make_label("标签16", 121, 126, 66, 24, kRatio.c_str(), kInputCaption),
    make_edit("编辑框17", EditBox::编辑框17, 436, 152, 91, 25, kNameHeight.c_str(), kReadOnly),
    make_edit("编辑框16", EditBox::编辑框16, 332, 152, 91, 25, kNameLength.c_str(), kReadOnly),
    make_edit("编辑框14", EditBox::编辑框14, 159, 152, 28, 25, kNameRatioHeight.c_str()),
    make_edit("编辑框15", EditBox::编辑框15, 120, 152, 28, 25, kNameRatioWidth.c_str()),
    make_label("标签8", 16, 126, 92, 24, kImageInches.c_str(), kInputCaption),
    make_edit("编辑框9", EditBox::编辑框9, 16, 152, 92, 25, kNameImage3.c_str()),
    make_button("按钮4", 527, 152, 80, 25, kCalcSides, rows::kScreenSides.handler),
    make_button("按钮2", 528, 90, 80, 25, kCalcSize, rows::kImageSize.handler),
    make_label("标签13", 245, 64, 81, 24, kThrowMetres.c_str(), kInputCaption),
    make_edit("编辑框11", EditBox::编辑框11, 250, 90, 72, 25, kNameDistance2.c_str()),
    make_label("标签7", 74, 90, 13, 25, texts::kDash, kDashLabel),
    make_edit("编辑框6", EditBox::编辑框6, 86, 90, 59, 25, kNameFocalTo2.c_str()),
    make_label("标签9", 161, 64, 72, 24, kChipInches.c_str(), kInputCaption),
    make_label("标签10", 400, 64, 125, 24, kImageInches.c_str(), kResultCaption),
    make_edit("编辑框7", EditBox::编辑框7, 394, 90, 134, 25, kNameImage2.c_str(), kReadOnly),
    make_edit("编辑框8", EditBox::编辑框8, 161, 90, 72, 25, kNameChip2.c_str()),
    make_label("标签11", 17, 64, 127, 24, kFocalRange.c_str(), kInputCaption),
    make_edit("编辑框10", EditBox::编辑框10, 16, 90, 59, 25, kNameFocalFrom2.c_str()),
    make_label("标签5", 74, 28, 13, 25, texts::kDash, kDashLabel),
    make_edit("编辑框5", EditBox::编辑框5, 86, 28, 59, 25, kNameFocalTo1.c_str()),
    make_button("按钮1", 528, 28, 80, 25, kCalcDistance, rows::kThrowDistance.handler),
    make_label("标签4", 397, 2, 131, 24, kThrowMetres.c_str(), kResultCaption),
    make_label("标签3", 162, 2, 72, 24, kChipInches.c_str(), kInputCaption),
    make_label("标签2", 242, 2, 96, 24, kImageInches.c_str(), kInputCaption),
    make_edit("编辑框4", EditBox::编辑框4, 394, 28, 134, 25, kNameDistance1.c_str(), kReadOnly),
    make_edit("编辑框3", EditBox::编辑框3, 161, 28, 72, 25, kNameChip1.c_str()),
    make_edit("编辑框2", EditBox::编辑框2, 249, 28, 72, 25, kNameImage1.c_str()),
    make_label("标签1", 17, 2, 127, 24, kFocalRange.c_str(), kInputCaption),
    make_edit("编辑框1", EditBox::编辑框1, 16, 28, 59, 25, kNameFocalFrom1.c_str(), false,
              &credit_key_down),
    make_label("标签14", 146, 151, 13, 26, kColon, kColonLabel),
    make_label("标签12", 340, 90, 52, 25, kShortArrow, kArrow),
    make_label("标签15", 216, 152, 115, 25, kLongArrow, kArrow),
    make_label("标签6", 340, 28, 53, 25, kShortArrow, kArrow),
}};

// Evaluated by the static_assert below, so a table change that adds or drops a tab stop fails to
// compile until kFocusCount follows it.
constexpr int count_tab_stops() {
  int count = 0;
  for (const ControlDef& control : kControls) count += control.tab_stop() ? 1 : 0;
  return count;
}
static_assert(count_tab_stops() == kFocusCount, "kFocusCount must count the table's tab stops");

// Focus order: the tab-stop controls, last defined first.
constexpr std::array<int, kFocusCount> derive_focus_order() {
  std::array<int, kFocusCount> order{};
  std::size_t n = 0;
  // The first tab stop found from the end takes focus slot 0. Because order.at throws during
  // constant evaluation, more tab stops than kFocusCount cannot compile.
  for (int i = kControlCount - 1; i >= 0; --i) {
    if (kControls[static_cast<std::size_t>(i)].tab_stop()) order.at(n++) = i;
  }
  return order;
}
// constinit requires derive_focus_order to finish at compile time, so the order is never computed
// at run time.
constinit const std::array<int, kFocusCount> kFocusOrder = derive_focus_order();

// Every box a handler reads or writes is a control of the window.
constexpr bool has_control(EditBox box) {
  for (const ControlDef& control : kControls) {
    if (control.box == box) return true;
  }
  return false;
}
template <std::size_t N>
constexpr bool all_have_controls(const std::array<EditBox, N>& boxes) {
  for (const EditBox box : boxes) {
    if (!has_control(box)) return false;
  }
  return true;
}
// All three rows are checked for both inputs and results, so a row naming a box with no control
// fails to compile.
static_assert(all_have_controls(rows::kThrowDistance.inputs()) &&
                  all_have_controls(rows::kThrowDistance.results()) &&
                  all_have_controls(rows::kImageSize.inputs()) &&
                  all_have_controls(rows::kImageSize.results()) &&
                  all_have_controls(rows::kScreenSides.inputs()) &&
                  all_have_controls(rows::kScreenSides.results()),
              "every box of the rows must be a control of the window");

}  // namespace

// Index i of this span is source i of dispatch_event.
std::span<const ControlDef, kControlCount> controls() { return kControls; }

std::span<const int, kFocusCount> focus_order() { return kFocusOrder; }

// A linear scan where the first match wins; the result is -1 when no control holds the box.
int control_index(EditBox box) {
  for (int i = 0; i < kControlCount; ++i) {
    if (kControls[static_cast<std::size_t>(i)].box == box) return i;
  }
  return -1;
}

// Compares the whole name: "编辑框1" gives 31, the entry with the key-down handler, and an unknown
// name gives -1.
int control_index(std::string_view name) {
  for (int i = 0; i < kControlCount; ++i) {
    if (kControls[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

}  // namespace kalvoro::model
