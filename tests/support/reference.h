// The exact references that the native sweeps and the fuzz targets check
// calc against: slow and obviously right, sharing no code with calc/. The
// texts are read and the digit rules applied from their definitions; every
// binary rounding is done on exact integers and rationals (GMP).
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace kalvoro::reference {

// ---------------------------------------------------------------- binary

// |v| = m * 2^e2 exactly, for a finite double v.
void split(double v, mpz_class& m, long& e2);
// |v| as an exact rational, for a finite double v.
mpq_class exact(double v);

// A binary floating-point format: significant bits, the place of the last
// bit of the smallest subnormal (2^min_ulp), and 2^overflow_exponent, the
// first power of two too large for it.
struct BinaryFormat {
  long precision, min_ulp, overflow_exponent;
};
inline constexpr BinaryFormat kSingle{24, -149, 128};
inline constexpr BinaryFormat kDouble{53, -1074, 1024};
inline constexpr BinaryFormat kExtended{64, -16445, 16384};

// A value of such a format: m * 2^ulp, or too large for it.
struct Rounded {
  mpz_class m;
  long ulp = 0;
  bool overflow = false;
  mpq_class value() const;  // m * 2^ulp (overflow aside)
};

// x >= 0 rounded to the nearest value of `format`, ties to even or (with
// ties_to_even false) toward zero.
Rounded round_to(const mpq_class& x, const BinaryFormat& format, bool ties_to_even = true);

// A rounded value of the double format (or of a narrower one) as a double:
// exact, infinity on overflow.
double as_double(const Rounded& x);

// ---------------------------------------------------------------- texts

// The working copy of a GBK text (the bytes before its NUL) with the
// full-width forms folded to ASCII (U+FF01..U+FF5E, the ideographic space,
// the full-width tilde, the two stars) and a lone lead byte before the end
// left out.
std::string fold(std::string_view text);

// What parse_single must find in a text: fold it, read the longest number
// at the start (blanks, a sign, digits with at most one point, an exponent
// after e, E, d or D), cut to 25 significant digits and round half up to
// 24, then round to the nearest double with ties toward zero, and that
// double to the nearest single with ties to even.
struct Reading {
  bool number = false;  // a digit was found
  bool negative = false;
  mpz_class digits;  // the decimal after the 24-digit rounding: digits * 10^scale,
  long scale = 0;    // digits < 10^24
  double nearest_double = 0.0;
  float single = 0.0f;
};
Reading parse(std::string_view text);

// The text format_number must give for `value`: the exact decimal digits,
// half up to 17 by the 18th, then half up to 13 by the 14th, plain notation
// from 1e-5 to below 1e13 and d.ddde+xxx outside it, trailing zeros
// removed; the special texts for infinities and NaNs.
std::string format_number(double value);

// What round_places must give: each step of the rule on exact rationals,
// rounded to extended precision and to double exactly where the rule forms
// or stores a value.
double round_places(double value, int places);

// A shape check, independent of any value: one of the special texts, or an
// optional "-", then either plain digits with at most one point (no trailing
// zero after it, no lone point) or d[.ddd]e[+-]ddd; at most 13 significant
// digits; at most 20 bytes.
bool is_number_text(std::string_view text);

}  // namespace kalvoro::reference
