// An off-screen picture for the skin's paint paths.
#pragma once

#include <windows.h>

#include "win32/handle.h"

namespace kalvoro::skin::detail {

// An off-screen bitmap of a given size compatible with `target`; the
// picture is composed there and copied to the target in one step, so a
// control never shows half-drawn states.
class Canvas {
 public:
  Canvas(HDC target, int width, int height) noexcept
      : target_(target),
        width_(width),
        height_(height),
        dc_(CreateCompatibleDC(target)),
        bitmap_(CreateCompatibleBitmap(target, width, height)),
        previous_(SelectObject(dc_, bitmap_.get())) {}
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC get() const noexcept { return dc_; }
  void copy_to_target() const { BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY); }

 private:
  HDC target_;
  int width_, height_;
  HDC dc_;
  win32::GdiObject<HBITMAP> bitmap_;
  HGDIOBJ previous_;
};

}  // namespace kalvoro::skin::detail
