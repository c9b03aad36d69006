// The evaluation rule: every floating-point operation in extended precision
// (x87, 64-bit significand), round to nearest with ties to even, all
// exceptions masked. Values are narrowed to double or single only where the
// code stores them as such. The program puts the floating-point units into
// this state at start-up, before any calculation, and again around each
// handler (fpu/evaluation_rule.h); calc only relies on it.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace kalvoro {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must be the x87 80-bit extended format "
              "(MSVC and non-x86 targets are not supported)");

// The not-a-number that an invalid operation produces under the rule: sign
// set, quiet, nothing else.
inline constexpr double kDefaultNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});

}  // namespace kalvoro
