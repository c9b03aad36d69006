// Unsigned 128-bit arithmetic for the two decimal conversions: the one place
// that names the compiler's 128-bit type. Products of two 64-bit numbers,
// their halves, bit lengths and the 256-bit product of two 128-bit numbers. Private to calc (and
// its tests and benchmarks).
#pragma once

#include <bit>
#include <cstdint>

namespace kalvoro::detail {

using u128 = unsigned __int128;

inline constexpr u128 from_halves(std::uint64_t high, std::uint64_t low) noexcept {
  return (u128{high} << 64) | low;
}

inline constexpr std::uint64_t high_half(u128 value) noexcept {
  return static_cast<std::uint64_t>(value >> 64);
}

inline constexpr std::uint64_t low_half(u128 value) noexcept {
  return static_cast<std::uint64_t>(value);
}

// The full product a * b.
inline constexpr u128 wide_product(std::uint64_t a, std::uint64_t b) noexcept {
  return u128{a} * b;
}

// The number of significant bits (0 for 0).
inline constexpr int bit_length(u128 value) noexcept {
  const std::uint64_t high = high_half(value);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(low_half(value));
}

// The 256-bit product a * b as (high, low).
inline constexpr void multiply_wide(u128 a, u128 b, u128& high, u128& low) noexcept {
  const std::uint64_t a0 = low_half(a);
  const std::uint64_t a1 = high_half(a);
  const std::uint64_t b0 = low_half(b);
  const std::uint64_t b1 = high_half(b);
  const u128 p00 = wide_product(a0, b0);
  const u128 p01 = wide_product(a0, b1);
  const u128 p10 = wide_product(a1, b0);
  const u128 p11 = wide_product(a1, b1);
  // Middle column: the high half of p00 plus the low halves of p01 and p10.
  const u128 middle = (p00 >> 64) + low_half(p01) + low_half(p10);
  low = (middle << 64) | low_half(p00);
  high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

}  // namespace kalvoro::detail
