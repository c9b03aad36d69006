// Which box is which in each calculator row: its inputs, in the order its
// handler reads them, and its results; and the handler that computes the
// row. The handlers read their boxes from here, the window table binds
// each row's handler to its button from here, and the fuzz targets and the
// tests take both from here.
#pragma once

#include <array>

#include "calc/boxes.h"
#include "calc/handlers.h"

namespace kalvoro::rows {

// Row 1, "计算距离": the focal-length range (mm), the image diagonal (in) and
// the chip diagonal (in) give the throw-distance range (m).
struct ThrowDistance {
  EditBox first_focal, image, chip, second_focal;
  EditBox result;
  void (*handler)();
  constexpr std::array<EditBox, 4> inputs() const {
    return {first_focal, image, chip, second_focal};
  }
  constexpr std::array<EditBox, 1> results() const { return {result}; }
};
inline constexpr ThrowDistance kThrowDistance{EditBox::编辑框1, EditBox::编辑框2,
                                              EditBox::编辑框3, EditBox::编辑框5,
                                              EditBox::编辑框4, &calc_throw_distance};

// Row 2, "计算尺寸": the throw distance (m), the chip diagonal (in) and the
// focal-length range (mm) give the image-diagonal range (in); the second
// focal length gives the first number.
struct ImageSize {
  EditBox distance, chip, first_focal, second_focal;
  EditBox result;
  void (*handler)();
  constexpr std::array<EditBox, 4> inputs() const {
    return {distance, chip, first_focal, second_focal};
  }
  constexpr std::array<EditBox, 1> results() const { return {result}; }
};
inline constexpr ImageSize kImageSize{EditBox::编辑框11, EditBox::编辑框8, EditBox::编辑框10,
                                      EditBox::编辑框6,  EditBox::编辑框7, &calc_image_size};

// Row 3, "计算长高": the image diagonal (in) and the aspect ratio W：H give the
// screen's length and height (m).
struct ScreenSides {
  EditBox diagonal, width_part, height_part;
  EditBox length, height;
  void (*handler)();
  constexpr std::array<EditBox, 3> inputs() const { return {diagonal, width_part, height_part}; }
  constexpr std::array<EditBox, 2> results() const { return {length, height}; }
};
inline constexpr ScreenSides kScreenSides{EditBox::编辑框9,  EditBox::编辑框15, EditBox::编辑框14,
                                          EditBox::编辑框16, EditBox::编辑框17, &calc_screen_sides};

}  // namespace kalvoro::rows
