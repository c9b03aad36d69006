// The three calculator rows and the credit key, driven through the in-memory
// box model as the window would drive them: texts in, click, result bytes out.
#include "calc/handlers.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/rows.h"
#include "model/memory_boxes.h"
#include "tests/support/text_ledger.h"
#include "tests/support/worked_examples.h"

namespace kalvoro {
namespace {

using rows::kImageSize;
using rows::kScreenSides;
using rows::kThrowDistance;
using testing::kDash;
using testing::kInch;
using testing::kMetre;
using testing::OutOfMemory;
using testing::TextLedger;
using testing::WorkedExample;

// The credit text, spelled out here as the one check of its bytes; every
// other suite takes it from texts::kCredit.
const std::string kCredit =
    "\xD7\xF7\xD5\xDF"
    "Dovrane";                                        // 作者Dovrane
// Typed as the left focal length in the ThrowDistance table, where it must give the same result as
// the ASCII "20" in the negative-focal case ("2.9" first).
const std::string kFullWidth20 = "\xA3\xB2\xA3\xB0";  // "２０"

// Each test gets a fresh ledger and box model. The members are built in declaration order, so
// attached_ binds boxes_ only after boxes_ exists, and it is destroyed before boxes_ is.
class HandlerTest : public ::testing::Test {
 protected:
  // This runs after every test body, including one whose click threw, so a Text that leaked or was
  // released twice on any path fails the test that caused it.
  void TearDown() override {
    // Every Text handed out during the run was given back exactly once.
    EXPECT_EQ(ledger_.live(), 0u);
    EXPECT_EQ(ledger_.bad_releases(), 0u);
  }
  void type(EditBox box, const std::string& text) { boxes_.type(box, text); }
  // Types every input box of one row's worked example and touches no result box.
  void type(const WorkedExample& example) {
    for (const testing::BoxText& input : example.inputs) type(input.box, input.text);
  }
  const std::string& shown(EditBox box) const { return boxes_.shown(box); }

  // Counts the Texts handed out and given back while a handler runs, and can be told to fail an
  // allocation (see fail_after below).
  TextLedger ledger_;
  model::MemoryBoxes boxes_;
  model::ScopedBoxStore attached_{boxes_};
};

// One row of a two-focal-length table: four inputs typed as C strings, and the whole expected
// result built from the shared dash and unit texts.
struct RangeCase {
  const char* why;
  const char* left_focal;
  const char* right_focal;
  const char* chip;
  const char* other;  // image diagonal (row 1) or throw distance (row 2)
  std::string expected;
};

// All rows run in one box model with no reset between them, so a row's result must not depend on
// boxes left filled by an earlier row.
TEST_F(HandlerTest, EachRowGivesItsWorkedExample) {
  for (const WorkedExample& example : testing::worked_examples()) {
    type(example);
    example.click();
    for (const testing::BoxText& result : example.results) {
      EXPECT_EQ(shown(result.box), result.text) << example.row;
    }
  }
}

// The first and last cases show the result grows with the focal length: 20 gives 2.9 and 30 gives
// 4.3. An empty box shows as 0, an infinity as "1.#INF", and the default NaN as "-1.#IND".
TEST_F(HandlerTest, ThrowDistance) {
  const RangeCase cases[] = {
      {"never sorted: the left box gives the first number", "30", "20", "0.7", "100",
       "4.3" + kDash + "2.9" + kMetre},
      {"empty box counts as 0, shown without a point", "", "30", "0.7", "100",
       "0" + kDash + "4.3" + kMetre},
      {"chip stored as single puts D below the half: 1.2499999405518007", "15", "15", "0.6", "50",
       "1.2" + kDash + "1.2" + kMetre},
      {"negative focal length mirrors", "-20", "30", "0.7", "100", "-2.9" + kDash + "4.3" + kMetre},
      {"full-width digits fold", kFullWidth20.c_str(), "30", "0.7", "100",
       "2.9" + kDash + "4.3" + kMetre},
      {"trailing unit ignored", "20mm", "30", "0.7", "100", "2.9" + kDash + "4.3" + kMetre},
      {"chip 0: division by zero gives infinities", "20", "30", "", "100",
       "1.#INF" + kDash + "1.#INF" + kMetre},
      {"0 / 0 gives the default NaN", "", "30", "", "100", "-1.#IND" + kDash + "1.#INF" + kMetre},
      {"every box empty", "", "", "", "", "-1.#IND" + kDash + "-1.#IND" + kMetre},
  };
  // Every case retypes all four inputs, so nothing carries over from the previous case. The click
  // rewrites the result box.
  for (const RangeCase& c : cases) {
    type(kThrowDistance.first_focal, c.left_focal);
    type(kThrowDistance.second_focal, c.right_focal);
    type(kThrowDistance.chip, c.chip);
    type(kThrowDistance.image, c.other);
    calc_throw_distance();
    EXPECT_EQ(shown(kThrowDistance.result), c.expected) << c.why;
  }
}

// Here the result falls as the focal length grows, and the expected values keep focal × result
// fixed: 30 × 70 = 20 × 105 = 2100, and 2100 / 20.5 = 102.4 with one decimal kept. The first
// number comes from the right box.
TEST_F(HandlerTest, ImageSize) {
  const RangeCase cases[] = {
      {"focal lengths swapped: the right box gives the first number", "30", "20", "0.7", "3",
       "105" + kDash + "70" + kInch},
      {"chip stored as single puts D below the half: 43.74999699630137", "16", "16", "0.7", "1",
       "43.7" + kDash + "43.7" + kInch},
      {"one decimal kept", "20.5", "30", "0.7", "3", "70" + kDash + "102.4" + kInch},
      {"distance empty", "20", "30", "0.7", "", "0" + kDash + "0" + kInch},
      {"chip empty", "20", "30", "", "3", "0" + kDash + "0" + kInch},
      {"left focal empty divides by zero", "", "30", "0.7", "3", "70" + kDash + "1.#INF" + kInch},
      {"right focal empty divides by zero", "20", "", "0.7", "3", "1.#INF" + kDash + "105" + kInch},
      {"0 / 0 in the second number", "", "30", "0.7", "", "0" + kDash + "-1.#IND" + kInch},
      {"negative distance: minus right after the separator", "20", "30", "0.7", "-3",
       "-70" + kDash + "-105" + kInch},
  };
  for (const RangeCase& c : cases) {
    type(kImageSize.first_focal, c.left_focal);
    type(kImageSize.second_focal, c.right_focal);
    type(kImageSize.chip, c.chip);
    type(kImageSize.distance, c.other);
    calc_image_size();
    EXPECT_EQ(shown(kImageSize.result), c.expected) << c.why;
  }
}

// The diagonal is in inches and the sides in metres. For 100 at 4:3, 100 × 0.0254 = 2.54, then
// 2.54 × 4/5 = 2.032 and 2.54 × 3/5 = 1.524. One empty part leaves the other side at the full
// 2.54.
TEST_F(HandlerTest, ScreenSides) {
  struct Case {
    const char* why;
    const char* diagonal;
    const char* width;
    const char* height;
    const char* length_text;
    const char* height_text;
  };
  const Case cases[] = {
      {"trailing zeros dropped", "100", "4", "3", "2.032", "1.524"},
      {"unrounded height 1.8288000000000002", "120", "4", "3", "2.4384", "1.8288"},
      {"84 inch", "84", "16", "9", "1.8596", "1.046"},
      {"65 inch", "65", "16", "9", "1.439", "0.8094"},
      {"height part empty", "100", "16", "", "2.54", "0"},
      {"width part empty", "100", "", "9", "0", "2.54"},
      {"whole ratio typed in the left box reads as 16", "100", "16:9", "", "2.54", "0"},
      {"diagonal empty", "", "16", "9", "0", "0"},
      {"both ratio parts empty: 0 / 0", "100", "", "", "-1.#IND", "-1.#IND"},
  };
  // kMetre is appended here, so the table holds only the numbers.
  for (const Case& c : cases) {
    type(kScreenSides.diagonal, c.diagonal);
    type(kScreenSides.width_part, c.width);
    type(kScreenSides.height_part, c.height);
    calc_screen_sides();
    EXPECT_EQ(shown(kScreenSides.length), c.length_text + kMetre) << c.why;
    EXPECT_EQ(shown(kScreenSides.height), c.height_text + kMetre) << c.why;
  }
}

// The worked example with the ratio's parts swapped or a sign changed: each
// part gives its own side, and only squares are used.
TEST_F(HandlerTest, ScreenSidesFollowTheRatioAndIgnoreSigns) {
  // The inputs and results are taken from the worked example itself, so these cases follow it if
  // its numbers change.
  const WorkedExample& example = testing::screen_sides_example();
  // Looks up the text that the worked example types into the given box.
  const auto input = [&](EditBox box) { return testing::text_of(example.inputs, box); };
  const std::string& length = testing::text_of(example.results, kScreenSides.length);
  const std::string& height = testing::text_of(example.results, kScreenSides.height);
  struct Case {
    const char* why;
    std::string diagonal, width, height;
    std::string length_text, height_text;
  };
  const Case cases[] = {
      {"ratio swapped swaps the results", input(kScreenSides.diagonal),
       input(kScreenSides.height_part), input(kScreenSides.width_part), height, length},
      {"negative diagonal", "-" + input(kScreenSides.diagonal), input(kScreenSides.width_part),
       input(kScreenSides.height_part), length, height},
      {"negative ratio part", input(kScreenSides.diagonal), "-" + input(kScreenSides.width_part),
       input(kScreenSides.height_part), length, height},
  };
  for (const Case& c : cases) {
    type(kScreenSides.diagonal, c.diagonal);
    type(kScreenSides.width_part, c.width);
    type(kScreenSides.height_part, c.height);
    calc_screen_sides();
    EXPECT_EQ(shown(kScreenSides.length), c.length_text) << c.why;
    EXPECT_EQ(shown(kScreenSides.height), c.height_text) << c.why;
  }
}

// A longer old text shows that the write replaces the whole box rather than overwriting a prefix.
// The second click giving the same text shows the result box is not read as an input.
TEST_F(HandlerTest, EachClickReplacesTheWholeResultAndReadsNoInputBack) {
  const WorkedExample& example = testing::throw_distance_example();
  type(kThrowDistance.result, "old result that is longer than the new one");
  type(example);
  calc_throw_distance();
  calc_throw_distance();
  EXPECT_EQ(shown(kThrowDistance.result), example.results[0].text);
  // The inputs are only read.
  for (const testing::BoxText& input : example.inputs) EXPECT_EQ(shown(input.box), input.text);
}

// The credit text goes into row 2's result box.
TEST_F(HandlerTest, CreditKeyWritesOnlyOnEndWhateverTheModifiers) {
  // The credit text lands in row 2's result box, not the box the keys are sent to.
  const EditBox credit_box = kImageSize.result;
  type(EditBox::编辑框1, "20");
  credit_key_down(36, 0);  // Home
  credit_key_down(49, 0);  // digit 1
  // The modifier values follow ModifierState: Ctrl 1, Shift 2, Alt 4. So 0, 1, 2, 4 and 7 below
  // are none, each one alone, and all three.
  credit_key_down(27, 2);  // Shift+Esc reaches the box's handler too
  EXPECT_EQ(shown(credit_box), "");
  for (std::int32_t modifiers : {0, 1, 2, 4, 7}) {
    // Cleared before each press so each check sees a fresh write.
    type(credit_box, "");
    credit_key_down(kEndKey, modifiers);
    EXPECT_EQ(shown(credit_box), kCredit) << "modifiers " << modifiers;
  }
  credit_key_down(kEndKey, 0);  // held down: replaced, never appended
  EXPECT_EQ(shown(credit_box), kCredit);
  EXPECT_EQ(shown(EditBox::编辑框1), "20");
  // Only the key handler ran in this test, and it writes a constant, so the ledger saw no Text.
  EXPECT_EQ(ledger_.handed_out(), 0u);  // a constant text, nothing handed out
}

TEST_F(HandlerTest, ImageSizeReplacesTheCreditText) {
  const WorkedExample& example = testing::image_size_example();
  credit_key_down(kEndKey, 0);
  type(example);
  calc_image_size();
  EXPECT_EQ(shown(kImageSize.result), example.results[0].text);
}

// fail_after(n) lets n allocations succeed and makes the next one throw. So successes 0..6 put the
// failure at each of a click's seven allocations in turn. The result box was never written, so ""
// means the failed click wrote nothing.
TEST_F(HandlerTest, OutOfMemoryAtAnyAllocationRunsTheHandlerLeaksNothingWritesNothing) {
  const WorkedExample& example = testing::throw_distance_example();
  type(example);
  // A click hands out 4 read texts, 2 numbers and the joined text.
  for (std::size_t successes = 0; successes < 7; ++successes) {
    ledger_.fail_after(successes);
    EXPECT_THROW(calc_throw_distance(), OutOfMemory) << "after " << successes;
    EXPECT_EQ(shown(kThrowDistance.result), "") << "after " << successes;
    EXPECT_EQ(ledger_.live(), 0u) << "after " << successes;
  }
  // Seven successes cover the whole click, which then writes the worked result.
  ledger_.fail_after(7);
  calc_throw_distance();
  EXPECT_EQ(shown(kThrowDistance.result), example.results[0].text);
}

}  // namespace
}  // namespace kalvoro
