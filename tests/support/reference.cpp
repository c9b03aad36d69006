#include "tests/support/reference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kalvoro::reference {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

mpq_class times_pow2(mpq_class x, long k) {
  if (k >= 0) {
    mpq_mul_2exp(x.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(k));
  } else {
    mpq_div_2exp(x.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(-k));
  }
  return x;
}

mpz_class power_of_ten(unsigned long exponent) {
  mpz_class result;
  mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
  return result;
}

// ---------------------------------------------------------------- format

// Adds one unit in the last place of a digit string; true when the carry
// runs out of the first digit (the string is then all zeros).
bool increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Rounds to `keep` digits half up by digit keep + 1 alone; the first digit
// stands at 10^x.
void round_digits(std::string& digits, std::size_t keep, long& x) {
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up && increment(digits)) {
    digits = "1" + std::string(keep - 1, '0');
    ++x;
  }
}

void strip_fraction_zeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
}

// ---------------------------------------------------------------- round_places

// A non-negative value formed under the rule: exact, or infinite.
struct Value {
  bool infinite = false;
  mpq_class exact;
};

Value rounded(const mpq_class& x, const BinaryFormat& format) {
  const Rounded r = round_to(x, format);
  return r.overflow ? Value{true, mpq_class(0)} : Value{false, r.value()};
}

// Formed in extended, stored as a double: two roundings.
Value extended_then_double(const mpq_class& x) {
  const Value extended = rounded(x, kExtended);
  return extended.infinite ? extended : rounded(extended.exact, kDouble);
}

}  // namespace

void split(double v, mpz_class& m, long& e2) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto field = static_cast<long>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  m = static_cast<unsigned long>(field == 0 ? fraction : fraction | (std::uint64_t{1} << 52));
  e2 = (field == 0 ? 1 : field) - 1075;
}

mpq_class exact(double v) {
  mpz_class m;
  long e2 = 0;
  split(v, m, e2);
  return times_pow2(mpq_class(m), e2);
}

mpq_class Rounded::value() const { return times_pow2(mpq_class(m), ulp); }

Rounded round_to(const mpq_class& x, const BinaryFormat& format, bool ties_to_even) {
  Rounded r;
  if (x == 0) {
    r.ulp = format.min_ulp;
    return r;
  }
  // e with 2^e <= x < 2^(e+1).
  long e = static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 2));
  if (x < times_pow2(mpq_class(1), e)) --e;
  r.ulp = std::max(e - (format.precision - 1), format.min_ulp);
  // x / 2^ulp = a / b; m = floor(a / b), the remainder decides.
  const mpq_class scaled = times_pow2(x, -r.ulp);
  mpz_class remainder;
  mpz_fdiv_qr(r.m.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(),
              scaled.get_den_mpz_t());
  const int half = cmp(mpz_class(remainder * 2), scaled.get_den());
  if (half > 0 || (half == 0 && ties_to_even && mpz_odd_p(r.m.get_mpz_t()))) ++r.m;
  r.overflow = r.m != 0 && static_cast<long>(mpz_sizeinbase(r.m.get_mpz_t(), 2)) - 1 + r.ulp >=
                               format.overflow_exponent;
  return r;
}

double as_double(const Rounded& x) {
  if (x.overflow) return std::numeric_limits<double>::infinity();
  // m has at most 53 bits and m * 2^ulp is a double: both steps exact.
  return std::ldexp(x.m.get_d(), static_cast<int>(x.ulp));
}

std::string fold(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    if (i + 1 >= text.size() || text[i + 1] == '\0') break;  // lone lead byte
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(trail - 0x80);  // U+FF01..U+FF5E, yen, macron
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';  // ideographic space
    } else if (lead == 0xA1 && trail == 0xAB) {
      out += '~';  // fullwidth tilde
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';  // white and black star
    } else {
      out += static_cast<char>(lead);
      out += static_cast<char>(trail);
    }
  }
  return out;
}

Reading parse(std::string_view text) {
  const std::string s = fold(text);
  Reading r;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string int_digits, fraction_digits;
  while (i < n && digit(s[i])) int_digits += s[i++];
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && digit(s[i])) fraction_digits += s[i++];
  }
  if (int_digits.empty() && fraction_digits.empty()) return r;  // +0
  // The exponent, saturated far beyond every range that matters.
  constexpr long kSaturated = 1'000'000'000'000;
  long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) exponent_negative = s[j++] == '-';
    while (j < n && digit(s[j])) exponent = std::min(exponent * 10 + (s[j++] - '0'), kSaturated);
    if (exponent_negative) exponent = -exponent;
  }
  r.number = true;
  r.negative = negative;
  r.nearest_double = negative ? -0.0 : 0.0;
  r.single = negative ? -0.0f : 0.0f;
  // value = digits * 10^scale
  std::string digits = int_digits + fraction_digits;
  r.scale = exponent - static_cast<long>(fraction_digits.size());
  digits.erase(0, digits.find_first_not_of('0'));  // npos: all zeros
  if (digits.empty()) return r;
  if (digits.size() >= 25) {
    r.scale += static_cast<long>(digits.size()) - 24;
    r.digits = (mpz_class(digits.substr(0, 25)) + 5) / 10;  // half up by the 25th digit
  } else {
    r.digits = mpz_class(digits);
  }
  // value < 10^magnitude: far beyond the doubles either way, the result is
  // clear without the powers of ten.
  const long magnitude = static_cast<long>(mpz_sizeinbase(r.digits.get_mpz_t(), 10)) + r.scale;
  if (magnitude > 400) {
    r.nearest_double = negative ? -HUGE_VAL : HUGE_VAL;
    r.single = negative ? -HUGE_VALF : HUGE_VALF;
    return r;
  }
  if (magnitude < -400) return r;
  mpq_class value(r.digits);
  if (r.scale >= 0) {
    value *= power_of_ten(static_cast<unsigned long>(r.scale));
  } else {
    value /= power_of_ten(static_cast<unsigned long>(-r.scale));
  }
  // Nearest double, ties toward zero; that double to the nearest single,
  // ties to even.
  const Rounded d = round_to(value, kDouble, false);
  const double magnitude_double = as_double(d);
  const float single =
      d.overflow ? HUGE_VALF : static_cast<float>(as_double(round_to(d.value(), kSingle)));
  r.nearest_double = negative ? -magnitude_double : magnitude_double;
  r.single = negative ? -single : single;
  return r;
}

std::string format_number(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    if (fraction == 0) return negative ? "-1.#INF" : "1.#INF";
    if (bits == 0xFFF8000000000000ull) return "-1.#IND";
    const bool quiet = (fraction >> 51) != 0;
    return std::string(negative ? "-" : "") + (quiet ? "1.#QNAN" : "1.#SNAN");
  }
  if (value == 0) return "0";

  // The exact decimal expansion: |v| = integer / 10^scale with all digits
  // of `integer` written out (m * 2^e2 = m * 5^-e2 / 10^-e2).
  mpz_class integer;
  long e2 = 0;
  split(value, integer, e2);
  long scale = 0;
  if (e2 >= 0) {
    integer <<= static_cast<mp_bitcnt_t>(e2);
  } else {
    mpz_class five;
    mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(-e2));
    integer *= five;
    scale = -e2;
  }
  std::string digits = integer.get_str();
  // |v| = 0.digits x 10^(size - scale): the first digit stands at 10^x.
  long x = static_cast<long>(digits.size()) - scale - 1;
  if (digits.size() < 18) digits.append(18 - digits.size(), '0');
  digits.resize(18);

  round_digits(digits, 17, x);
  round_digits(digits, 13, x);

  std::string s;
  if (x >= 0 && x <= 12) {
    s = digits.substr(0, static_cast<std::size_t>(x + 1)) + "." +
        digits.substr(static_cast<std::size_t>(x + 1));
    strip_fraction_zeros(s);
  } else if (x < 0 && x >= -4) {
    s = "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + digits;
    strip_fraction_zeros(s);
  } else {
    s = digits.substr(0, 1) + "." + digits.substr(1);
    strip_fraction_zeros(s);
    std::string e = std::to_string(x < 0 ? -x : x);
    while (e.size() < 3) e = "0" + e;
    s += std::string("e") + (x < 0 ? "-" : "+") + e;
  }
  return negative ? "-" + s : s;
}

double round_places(double value, int places) {
  if (value == 0 || std::isnan(value) || std::isinf(value)) return value;
  const bool negative = std::signbit(value);
  const mpq_class a = exact(std::fabs(value));
  const mpq_class s(power_of_ten(static_cast<unsigned long>(std::abs(places))));

  // The scaled value t, formed in extended and stored as a double.
  Value t{false, a};
  if (places > 0) t = extended_then_double(a * s);
  if (places < 0) t = extended_then_double(a / s);
  double result = 0;
  if (t.infinite) {
    result = HUGE_VAL;  // u, i and r infinite; inf / s or inf * s is inf
  } else {
    // u = t + nudge, formed in extended and stored as a double.
    const Value u = extended_then_double(t.exact + exact(1e-12));
    // Integer part and fraction; half goes up.
    mpz_class i;
    mpz_fdiv_q(i.get_mpz_t(), u.exact.get_num_mpz_t(), u.exact.get_den_mpz_t());
    const mpq_class f = u.exact - mpq_class(i);
    const mpq_class r = f >= mpq_class(1, 2) ? mpq_class(i + 1) : mpq_class(i);
    // Unscaled in extended, rounded once to a double.
    Value back{false, r};
    if (places > 0) back = extended_then_double(r / s);
    if (places < 0) back = extended_then_double(r * s);
    if (places == 0) back = extended_then_double(r);
    result = back.infinite ? HUGE_VAL : as_double(round_to(back.exact, kDouble));
  }
  return negative ? -result : result;
}

bool is_number_text(std::string_view text) {
  if (text.empty() || text.size() > 20) return false;
  static constexpr std::string_view kSpecial[] = {"1.#INF",   "-1.#INF", "-1.#IND", "1.#QNAN",
                                                  "-1.#QNAN", "1.#SNAN", "-1.#SNAN"};
  for (std::string_view special : kSpecial)
    if (text == special) return true;
  if (text.front() == '-') text.remove_prefix(1);

  std::string_view mantissa = text;
  const std::size_t e = text.find('e');
  if (e != std::string_view::npos) {
    // d[.ddd]e[+-]ddd[d]: one non-zero digit before the point, at least three
    // exponent digits.
    std::string_view exponent = text.substr(e + 1);
    if (exponent.size() < 4 || (exponent[0] != '+' && exponent[0] != '-')) return false;
    for (char c : exponent.substr(1))
      if (!digit(c)) return false;
    mantissa = text.substr(0, e);
    if (mantissa.empty() || mantissa[0] == '0' || (mantissa.size() > 1 && mantissa[1] != '.'))
      return false;
  }
  // Plain part: digits, at most one point with digits after it and no
  // trailing zero; no leading zero unless it is the only digit before the point.
  const std::size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  if (whole.empty() || (whole.size() > 1 && whole[0] == '0')) return false;
  std::size_t significant = 0;
  for (char c : whole) {
    if (!digit(c)) return false;
    if (significant > 0 || c != '0') ++significant;
  }
  if (point != std::string_view::npos) {
    std::string_view fraction = mantissa.substr(point + 1);
    if (fraction.empty() || fraction.back() == '0') return false;
    for (char c : fraction) {
      if (!digit(c)) return false;
      if (significant > 0 || c != '0') ++significant;
    }
  }
  return significant <= 13 && (significant > 0 || mantissa == "0");
}

}  // namespace kalvoro::reference
