// The folded copy of a Text as a std::string, for checking the number
// reader against it. In a file of its own: the program reads numbers
// without making the copy, and so links no std::string code.
#include <string>

#include "calc/folding.h"
#include "calc/numeric.h"

namespace kalvoro {

std::string fold_full_width(Text text) {
  std::string copy;
  if (text == nullptr) return copy;
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char lead = *at;
    if (lead < 0x80) {
      copy.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    const unsigned char trail = at[1];
    if (trail == 0) break;  // lone lead byte: left out, the copy ends
    const int folded = detail::fold_pair(lead, trail);
    if (folded >= 0) {
      copy.push_back(static_cast<char>(folded));
    } else {
      copy.push_back(static_cast<char>(lead));
      copy.push_back(static_cast<char>(trail));
    }
    at += 2;
  }
  return copy;
}

}  // namespace kalvoro
