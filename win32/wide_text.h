// A UTF-16 text held for a call into the system.
#pragma once

#include <windows.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace kalvoro::win32 {

// `size()` units and a NUL after them. Its block comes from operator new, so
// running out of memory ends where every other allocation of the program's
// does.
class WideText {
 public:
  WideText() noexcept = default;
  // `length` units, all NUL, and the ending NUL.
  explicit WideText(std::size_t length)
      : units_(static_cast<wchar_t*>(::operator new((length + 1) * sizeof(wchar_t)))),
        size_(length) {
    std::memset(units_, 0, (length + 1) * sizeof(wchar_t));
  }
  WideText(WideText&& other) noexcept
      : units_(std::exchange(other.units_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  WideText& operator=(WideText&& other) noexcept {
    std::swap(units_, other.units_);
    std::swap(size_, other.size_);
    return *this;
  }
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText() { ::operator delete(units_); }

  wchar_t* data() noexcept { return units_; }
  const wchar_t* c_str() const noexcept { return units_ != nullptr ? units_ : L""; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::wstring_view view() const noexcept { return {c_str(), size_}; }
  // Keeps the first `length` units (at most size()) and puts the NUL after them.
  void shorten(std::size_t length) noexcept {
    if (length >= size_) return;
    size_ = length;
    units_[length] = L'\0';
  }

 private:
  wchar_t* units_ = nullptr;
  std::size_t size_ = 0;
};

// The text of a window of this process (its caption), "" when it has none.
inline WideText window_text(HWND window) {
  const int announced = GetWindowTextLengthW(window);
  if (announced <= 0 || announced == INT_MAX) return {};
  WideText text(static_cast<std::size_t>(announced));
  const int copied = GetWindowTextW(window, text.data(), announced + 1);
  text.shorten(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace kalvoro::win32
