// The folding of full-width characters: the table, and the reader that
// yields the folded copy of a Text without making it. parse_single reads
// numbers through it; fold_full_width (its own file, so that the program
// links no std::string code) makes the whole copy through it.
#pragma once

namespace kalvoro::detail {

// The ASCII byte that the two-byte character (lead, trail) folds to, or -1
// when the folding table does not hold it.
//   A1 A1 ideographic space -> ' '     A1 AB fullwidth tilde -> '~'
//   A1 EE, A1 EF white/black star -> '*'
//   A3 A1..A3 FE (U+FF01..U+FF5E, with U+FFE5 at A3 A4 and U+FFE3 at A3 FE)
//     -> trail - 0x80, i.e. '!'..'~'
inline int fold_pair(unsigned char lead, unsigned char trail) noexcept {
  if (lead == 0xA3) return trail >= 0xA1 && trail <= 0xFE ? trail - 0x80 : -1;
  if (lead == 0xA1) {
    switch (trail) {
      case 0xA1:
        return ' ';
      case 0xAB:
        return '~';
      case 0xEE:
      case 0xEF:
        return '*';
      default:
        return -1;
    }
  }
  return -1;
}

// Yields the folded copy of a Text one byte at a time without making it.
// Never reads past the NUL: a lead byte's trail is looked at only when the
// lead itself is not the NUL, and a NUL trail ends the copy.
class FoldedReader {
 public:
  // A value that no step of the grammar accepts: it stands for a two-byte
  // character that is copied unchanged, which ends any number.
  static constexpr unsigned char kOther = 0x80;

  explicit FoldedReader(const char* text) noexcept
      : at_(reinterpret_cast<const unsigned char*>(text)) {
    load();
  }

  // The current byte of the folded copy; 0 at its end.
  unsigned char current() const noexcept { return current_; }

  // The text's own bytes behind current(): one, or the two of a character.
  const char* source() const noexcept { return reinterpret_cast<const char*>(at_); }
  int width() const noexcept { return width_; }

  void advance() noexcept {
    at_ += width_;
    load();
  }

  // Calls digit(d) for each digit of the run at the current place and stops
  // after it. ASCII digits fold to themselves, so a run of them is read
  // straight from the text; a full-width digit goes through the folding.
  template <typename Digit>
  void read_digits(Digit digit) noexcept {
    while (current_ >= '0' && current_ <= '9') {
      if (width_ == 1) {
        const unsigned char* p = at_;
        do {
          digit(static_cast<unsigned>(*p - '0'));
          ++p;
        } while (*p >= '0' && *p <= '9');
        at_ = p;
        load();
      } else {
        digit(static_cast<unsigned>(current_ - '0'));
        advance();
      }
    }
  }

 private:
  void load() noexcept {
    const unsigned char lead = at_[0];
    if (lead < 0x80) {
      current_ = lead;
      width_ = lead != 0 ? 1 : 0;  // the NUL is never passed
      return;
    }
    const unsigned char trail = at_[1];
    width_ = 2;
    if (trail == 0) {
      // A lone lead byte before the NUL is left out: the copy ends.
      current_ = 0;
      width_ = 0;
      return;
    }
    const int folded = detail::fold_pair(lead, trail);
    current_ = folded >= 0 ? static_cast<unsigned char>(folded) : kOther;
  }

  const unsigned char* at_;
  unsigned char current_ = 0;
  int width_ = 0;
};

}  // namespace kalvoro::detail
