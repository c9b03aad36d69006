// The client area MainWindow gives its controls, at 96 DPI: what the
// window's outer size leaves inside its caption and frame, or more where
// the caption or frame is so large that a control would be cut off.
// Platform-free; the shell asks the system how large the caption and frame
// are.
#pragma once

#include <algorithm>
#include <climits>

#include "model/window_definition.h"

namespace kalvoro::model {

struct Size {
  int width, height;
  friend constexpr bool operator==(Size, Size) = default;
};

// `inside`: the client area that kMainWindow's outer size leaves inside the
// caption and frame at 96 DPI (619 x 203 with Windows' and Wine's default
// title bars). Where every control lies whole in it, it is the answer, and
// the window keeps its outer size. A side too short for the controls grows
// to just hold them, plus a margin: the least gap any control keeps from
// the client area's top or left edge (2 pixels, above the top row's
// captions), so the lowest row has as much black below it as the top row
// has above it, and a box's light frame never meets the window's frame.
inline Size client_area(Size inside) {
  int right = 0, bottom = 0, margin = INT_MAX;
  for (const ControlDef& c : controls()) {
    right = std::max(right, c.left + c.width);
    bottom = std::max(bottom, c.top + c.height);
    margin = std::min({margin, c.left, c.top});
  }
  if (inside.width < right) inside.width = right + margin;
  if (inside.height < bottom) inside.height = bottom + margin;
  return inside;
}

}  // namespace kalvoro::model
