// Texts put together at compile time: a fixed number of characters and a
// NUL, kept in the program's read-only data as a string literal is. For
// texts made of parts that are written once elsewhere: a box's name for
// screen readers from its caption, part and row; the fatal path's messages
// from the window's title.
#pragma once

#include <array>
#include <cstddef>

namespace kalvoro::model {

// Made with fixed() from a literal, or joined with +. An aggregate: GCC
// puts a constant made by a constructor of its type into writable data.
template <class Char, std::size_t N>
struct FixedText {
  std::array<Char, N + 1> chars;  // N characters, then a NUL

  constexpr const Char* c_str() const { return chars.data(); }
  static constexpr std::size_t size() { return N; }
};

// The characters of a literal (its NUL included).
template <class Char, std::size_t M>
constexpr FixedText<Char, M - 1> fixed(const Char (&literal)[M]) {
  FixedText<Char, M - 1> text{};
  for (std::size_t i = 0; i < M; ++i) text.chars[i] = literal[i];
  return text;
}

// The characters of `a`, then those of `b`.
template <class Char, std::size_t A, std::size_t B>
constexpr FixedText<Char, A + B> operator+(const FixedText<Char, A>& a,
                                           const FixedText<Char, B>& b) {
  FixedText<Char, A + B> joined{};
  for (std::size_t i = 0; i < A; ++i) joined.chars[i] = a.chars[i];
  for (std::size_t i = 0; i < B; ++i) joined.chars[A + i] = b.chars[i];
  return joined;
}
template <class Char, std::size_t A, std::size_t M>
constexpr FixedText<Char, A + M - 1> operator+(const FixedText<Char, A>& a, const Char (&b)[M]) {
  return a + fixed(b);
}
template <class Char, std::size_t M, std::size_t B>
constexpr FixedText<Char, M - 1 + B> operator+(const Char (&a)[M], const FixedText<Char, B>& b) {
  return fixed(a) + b;
}

namespace detail {
// Not constexpr: reached only for a byte that is no ASCII character, where
// it stops the compile-time evaluation.
void not_ascii();
}  // namespace detail

// An ASCII text as UTF-16: each character one unit of the same value. Not
// a constant expression when `ascii` holds any other byte.
template <std::size_t N>
constexpr FixedText<wchar_t, N> widened(const FixedText<char, N>& ascii) {
  FixedText<wchar_t, N> wide{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto byte = static_cast<unsigned char>(ascii.chars[i]);
    if (byte > 0x7F) detail::not_ascii();
    wide.chars[i] = static_cast<wchar_t>(byte);
  }
  return wide;
}

}  // namespace kalvoro::model
