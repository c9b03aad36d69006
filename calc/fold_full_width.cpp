// The folded copy of a Text as a std::string, for checking the number
// reader against it. In a file of its own: the program reads numbers
// without making the copy, and so links no std::string code.
#include <string>

#include "calc/folding.h"
#include "calc/numeric.h"

namespace kalvoro {

// The whole folded copy, from the reader that parse_single reads it with.
std::string fold_full_width(Text text) {
  std::string copy;
  if (text == nullptr) return copy;
  for (detail::FoldedReader in(text); in.current() != 0; in.advance()) {
    if (in.current() == detail::FoldedReader::kOther) {
      copy.append(in.source(), static_cast<std::size_t>(in.width()));
    } else {
      copy.push_back(static_cast<char>(in.current()));
    }
  }
  return copy;
}

}  // namespace kalvoro
