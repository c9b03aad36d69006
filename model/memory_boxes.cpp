/*
 * Keeps each edit box's text as a std::string in a slot indexed by the EditBox value. Reads hand
 * out fresh copies from allocate_text, and writes and typing overwrite the slot.
 */
#include "model/memory_boxes.h"

#include <cstring>

namespace kalvoro::model {

Text MemoryBoxes::read_text(EditBox box) {
  const std::string& text = texts_[slot(box)];
  if (text.empty()) return nullptr;
  char* copy = allocate_text(text.size());
  std::memcpy(copy, text.data(), text.size());
  return copy;
}

void MemoryBoxes::write_text(EditBox box, Text text) {
  // A null Text clears the box.
  texts_[slot(box)].assign(text != nullptr ? text : "");
}

void MemoryBoxes::type(EditBox box, std::string_view gbk) {
  texts_[slot(box)].assign(gbk.substr(0, gbk.find('\0')));
}

const std::string& MemoryBoxes::shown(EditBox box) const { return texts_[slot(box)]; }

}  // namespace kalvoro::model
