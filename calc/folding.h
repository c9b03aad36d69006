// The folding table of full-width characters, shared by the number reader
// (parse_single.cpp) and the folded copy (fold_full_width.cpp).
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

}  // namespace kalvoro::detail
