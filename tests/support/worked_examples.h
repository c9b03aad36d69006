// The worked example of each calculator row: the texts typed into its input
// boxes and the texts its result boxes then show. Every suite that types or
// checks them (the handlers, the dispatch, end to end, long input, soak)
// takes them from here, so a change of a rounding or of an input is made
// once.
#pragma once

#include <string>
#include <vector>

#include "calc/boxes.h"
#include "calc/rows.h"
#include "model/window_definition.h"

namespace kalvoro::testing {

// The pieces of the result texts, GBK.
inline const std::string kDash = "\xA1\xAA";   // —
inline const std::string kMetre = "\xC3\xD7";  // 米
inline const std::string kInch = "\xB4\xE7";   // 寸

// A box and its text (GBK).
struct BoxText {
  EditBox box;
  std::string text;
};

struct WorkedExample {
  const char* row;     // for messages
  const char* button;  // the row's button in the window (UTF-8 name), by the table's binding
  void (*click)();     // the row's handler: its button's click (calc/rows.h)
  std::vector<BoxText> inputs;
  std::vector<BoxText> results;
};

// Rows 1, 2 and 3.
inline const std::vector<WorkedExample>& worked_examples() {
  using namespace rows;
  static const std::vector<WorkedExample> examples = {
      {"throw distance",
       model::button_for(kThrowDistance.handler),
       kThrowDistance.handler,
       {{kThrowDistance.first_focal, "20"},
        {kThrowDistance.second_focal, "30"},
        {kThrowDistance.chip, "0.7"},
        {kThrowDistance.image, "100"}},
       {{kThrowDistance.result, "2.9" + kDash + "4.3" + kMetre}}},
      {"image size",
       model::button_for(kImageSize.handler),
       kImageSize.handler,
       {{kImageSize.distance, "3"},
        {kImageSize.chip, "0.7"},
        {kImageSize.first_focal, "20"},
        {kImageSize.second_focal, "30"}},
       {{kImageSize.result, "70" + kDash + "105" + kInch}}},
      {"screen sides",
       model::button_for(kScreenSides.handler),
       kScreenSides.handler,
       {{kScreenSides.diagonal, "100"},
        {kScreenSides.width_part, "16"},
        {kScreenSides.height_part, "9"}},
       {{kScreenSides.length, "2.2138" + kMetre}, {kScreenSides.height, "1.2453" + kMetre}}},
  };
  return examples;
}

// The text of `box` among `texts` ("" when it is not there).
inline const std::string& text_of(const std::vector<BoxText>& texts, EditBox box) {
  static const std::string kNone;
  for (const BoxText& t : texts) {
    if (t.box == box) return t.text;
  }
  return kNone;
}

// Each row by itself.
inline const WorkedExample& throw_distance_example() { return worked_examples()[0]; }
inline const WorkedExample& image_size_example() { return worked_examples()[1]; }
inline const WorkedExample& screen_sides_example() { return worked_examples()[2]; }

}  // namespace kalvoro::testing
