// Text -> single. The text is folded while it is read (no working copy is
// kept): the reader below yields the bytes that the folded copy would hold,
// as far as the number needs them.

#include <cstdint>

#include "calc/decimal_to_binary.h"
#include "calc/folding.h"
#include "calc/numeric.h"

namespace kalvoro {

namespace {

using detail::FoldedReader;

bool is_digit(unsigned char c) noexcept { return c >= '0' && c <= '9'; }

// The exponent's digits saturate here: any exponent of 10^15 or more is far
// outside every range that matters, and the sum with the position count
// (bounded by the text length) stays well inside 64 bits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Significant digits taken from the text: the 25th only rounds the first 24.
constexpr int kKeptDigits = detail::kMaxDecimalDigits + 1;
// Digits gathered in the first 64-bit part.
constexpr int kHeadDigits = 19;

}  // namespace

float parse_single(Text text) {
  if (text == nullptr) return 0.0f;
  FoldedReader in(text);

  // Leading white space (the ideographic space arrives folded to 20).
  while (in.current() == ' ' || (in.current() >= 0x09 && in.current() <= 0x0D)) in.advance();

  // One optional sign.
  bool negative = false;
  if (in.current() == '+' || in.current() == '-') {
    negative = in.current() == '-';
    in.advance();
  }

  // The significand. Value so far = digits * 10^exponent10, with
  // at most kKeptDigits significant digits in `digits`; integer digits past
  // them raise the exponent, kept fraction digits and leading fraction zeros
  // lower it, and fraction digits past them play no part. Both counts are
  // bounded by the text length, so they cannot overflow 64 bits.
  // The kept digits in two 64-bit parts, cheaper per digit than one 128-bit
  // number: the first 19 in `head` (below 10^19 < 2^64), the rest (at most
  // 6) in `tail`.
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  int kept = 0;
  auto keep = [&](unsigned d) {
    if (kept < kHeadDigits) {
      head = head * 10 + d;
    } else {
      tail = tail * 10 + d;
    }
    ++kept;
  };
  std::int64_t exponent10 = 0;
  bool any_digit = false;
  in.read_digits([&](unsigned d) {
    any_digit = true;
    if (kept == kKeptDigits) {
      ++exponent10;
    } else if (kept > 0 || d != 0) {
      keep(d);
    }
  });
  if (in.current() == '.') {
    in.advance();
    in.read_digits([&](unsigned d) {
      any_digit = true;
      if (kept == kKeptDigits) return;
      if (kept > 0 || d != 0) keep(d);
      --exponent10;
    });
  }
  // No digit, no number: +0 whatever sign stood before.
  if (!any_digit) return 0.0f;

  // The exponent, only when a digit follows the letter (and sign);
  // otherwise the number ends before the letter and the rest is ignored.
  const unsigned char letter = in.current();
  if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
    in.advance();
    bool exponent_negative = false;
    if (in.current() == '+' || in.current() == '-') {
      exponent_negative = in.current() == '-';
      in.advance();
    }
    std::int64_t exponent = 0;
    for (; is_digit(in.current()); in.advance()) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (in.current() - '0');
    }
    exponent10 += exponent_negative ? -exponent : exponent;
  }

  // 25 significant digits are rounded half up to 24 by the 25th (the
  // last digit of `tail`); a carry out (10^24) is 10^23 one decade up.
  bool round_up = false;
  if (kept == kKeptDigits) {
    round_up = tail % 10 >= 5;
    tail /= 10;
    --kept;
    ++exponent10;
  }
  detail::u128 digits = head;
  for (int i = kHeadDigits; i < kept; ++i) digits *= 10;
  digits += tail;
  if (round_up) {
    ++digits;
    constexpr detail::u128 kTen23 = detail::wide_product(10'000'000'000'000, 10'000'000'000);
    if (digits == kTen23 * 10) {
      digits = kTen23;
      ++exponent10;
    }
  }
  const double nearest = detail::decimal_to_double(negative, digits, exponent10);

  // The double to the nearest single, ties to even: the conversion
  // under the evaluation rule's rounding mode.
  return static_cast<float>(nearest);
}

}  // namespace kalvoro
