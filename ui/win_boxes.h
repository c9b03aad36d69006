// The control model on Windows: read_text and write_text on the edit
// controls of MainWindow. The controls hold UTF-16; the program's texts are
// GBK (code page 936), converted here at the boundary.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "calc/boxes.h"
#include "model/window_definition.h"

namespace kalvoro::ui {

using model::kControlCount;

// A UTF-16 text held for a call into the system: `size()` units and a NUL
// after them. Its block comes from operator new, so running out of memory
// ends where every other allocation of the program's does.
class WideText {
 public:
  WideText() noexcept = default;
  // `length` units, all NUL, and the ending NUL.
  explicit WideText(std::size_t length);
  WideText(WideText&& other) noexcept
      : units_(std::exchange(other.units_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  WideText& operator=(WideText&& other) noexcept {
    std::swap(units_, other.units_);
    std::swap(size_, other.size_);
    return *this;
  }
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText();

  wchar_t* data() noexcept { return units_; }
  const wchar_t* c_str() const noexcept { return units_ != nullptr ? units_ : L""; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::wstring_view view() const noexcept { return {c_str(), size_}; }
  // Keeps the first `length` units (at most size()) and puts the NUL after them.
  void shorten(std::size_t length) noexcept;

 private:
  wchar_t* units_ = nullptr;
  std::size_t size_ = 0;
};

// GBK -> UTF-16. An absent text gives "". Bytes that are no GBK character
// become the replacement the system chooses.
WideText utf16_from_gbk(Text text);

// UTF-16 -> a fresh Text (allocate_text) in GBK, or nullptr for "".
// Characters that GBK lacks become '?'.
Text gbk_from_utf16(std::wstring_view text);

class WinBoxes final : public BoxStore {
 public:
  // `windows` holds the HWND of every control, by index into controls(); it
  // must outlive the store.
  explicit WinBoxes(std::span<const HWND, kControlCount> windows) : windows_(windows) {}

  // WM_GETTEXT of the box, in GBK; nullptr when the box is empty.
  Text read_text(EditBox box) override;
  // The text in UTF-16 with SetWindowTextW: the caret, selection and focus
  // elsewhere stay as they are; read-only boxes are written all the same.
  void write_text(EditBox box, Text text) override;

 private:
  HWND window_of(EditBox box) const;
  std::span<const HWND, kControlCount> windows_;
};

}  // namespace kalvoro::ui
