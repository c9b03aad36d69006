// The style numbers of the control-skinning service: the one place that
// says which number is which scheme. The service is called with a plain
// 32-bit number; 1, 2 and 3 switch it on with a scheme, any other value
// switches it off.
#pragma once

#include <cstdint>
#include <optional>

namespace kalvoro::model {

enum class SkinStyle : std::int32_t {
  off = 0,
  blue = 1,
  olive_green = 2,
  silver = 3,
};

// The number the service is called with.
constexpr std::int32_t style_number(SkinStyle style) { return static_cast<std::int32_t>(style); }

// The scheme a number switches on, or nothing for a number that switches
// the skin off (0, negatives, 4 and up).
constexpr std::optional<SkinStyle> skin_scheme(std::int32_t number) {
  switch (number) {
    case style_number(SkinStyle::blue):
      return SkinStyle::blue;
    case style_number(SkinStyle::olive_green):
      return SkinStyle::olive_green;
    case style_number(SkinStyle::silver):
      return SkinStyle::silver;
    default:
      return std::nullopt;
  }
}

}  // namespace kalvoro::model
