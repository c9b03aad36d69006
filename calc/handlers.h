// The program's event handlers: the three calculator rows and the credit key.
// Each reads the boxes it needs (calc/rows.h names them), computes under the
// evaluation rule, writes its result box(es) and gives back every Text it
// received.
#pragma once

#include <cstdint>

namespace kalvoro {

// Row 1, button "计算距离": the inputs of rows::kThrowDistance, in their order,
// give its result.
//   20, 100, 0.7, 30 -> "2.9—4.3米"
void calc_throw_distance();

// Row 2, button "计算尺寸": the inputs of rows::kImageSize give its result.
//   3, 0.7, 20, 30 -> "70—105寸"
void calc_image_size();

// Row 3, button "计算长高": the inputs of rows::kScreenSides give its two
// results.
//   100, 16, 9 -> "2.2138米", "1.2453米"
void calc_screen_sides();

// Key-down in 编辑框1: End (virtual key 35), whatever the modifiers, writes
// the credit text into row 2's result box. Gives nothing back, so the key
// always goes on to the box.
inline constexpr std::int32_t kEndKey = 35;
void credit_key_down(std::int32_t key_code, std::int32_t modifier_state);

}  // namespace kalvoro
