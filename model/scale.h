// Display scale: the window definition gives every place, size and font
// height in pixels at 96 DPI; at another DPI each is multiplied by DPI / 96.
// Platform-free; win32/dpi.h asks Windows for the DPI.
#pragma once

namespace kalvoro::model {

// The DPI the window definition is written for (100 %).
inline constexpr int kDefinitionDpi = 96;

// `pixels` at 96 DPI, at `dpi`: rounded to the nearest pixel, halves away
// from zero (as MulDiv rounds). scaled(25, 144) == 38 (37.5),
// scaled(-14, 120) == -18 (-17.5), scaled(x, 96) == x.
constexpr int scaled(int pixels, int dpi) {
  const long long product = static_cast<long long>(pixels) * dpi;
  const long long half = kDefinitionDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDefinitionDpi
                                       : -((-product + half) / kDefinitionDpi));
}

// A font height at 96 DPI (negative: the em height in pixels), at `dpi`:
// rounded toward zero, so that a caption never grows faster than the
// control around it. scaled_font_height(-14, 120) == -17 (-17.5),
// scaled_font_height(-14, 144) == -21.
constexpr int scaled_font_height(int height, int dpi) {
  return static_cast<int>(static_cast<long long>(height) * dpi / kDefinitionDpi);
}

// A rectangle given by its left and top edge, width and height.
struct Place {
  int left, top, width, height;
  friend constexpr bool operator==(Place, Place) = default;
};

// A 96-DPI rectangle at `dpi`. Its edges are scaled, not its width and
// height: two controls that touch, overlap or keep a gap at 96 DPI still
// do so at every DPI, since each edge is the same function of its 96-DPI
// coordinate. {527, 152, 80, 25} at 144 DPI: left 791 (790.5), top 228,
// right 911 (910.5), bottom 266 (265.5), so {791, 228, 120, 38}.
constexpr Place scaled(Place place, int dpi) {
  const int left = scaled(place.left, dpi), top = scaled(place.top, dpi);
  return {left, top, scaled(place.left + place.width, dpi) - left,
          scaled(place.top + place.height, dpi) - top};
}

}  // namespace kalvoro::model
