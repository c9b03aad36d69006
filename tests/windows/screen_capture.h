// Reading what a window shows: a copy of a screen rectangle (from the screen
// DC, so child windows, frames and other processes' windows are all in it)
// as 32-bit pixels, small helpers to look for colours in it, and waits for
// what a window of the test's own thread shows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace kalvoro::test {

struct Colour {
  std::uint8_t red, green, blue;
  friend bool operator==(Colour, Colour) = default;
  friend std::ostream& operator<<(std::ostream& out, Colour c) {
    return out << '(' << int{c.red} << ',' << int{c.green} << ',' << int{c.blue} << ')';
  }
};

inline Colour from_ref(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// True when `p` is `text` scaled by a factor between 0.5 and 1 (within
// rounding): the text colour blended over black.
inline bool shade_of(Colour p, Colour text) {
  const int strongest = std::max({text.red, text.green, text.blue});
  const int scaled = std::max({p.red, p.green, p.blue});
  if (scaled * 2 < strongest) return false;
  const auto close_to = [&](int channel, int text_channel) {
    return std::abs(channel * strongest - text_channel * scaled) <= 8 * strongest;
  };
  return close_to(p.red, text.red) && close_to(p.green, text.green) && close_to(p.blue, text.blue);
}

// Pixels of a screen rectangle, row by row from the top.
class Capture {
 public:
  // `area` in screen coordinates.
  explicit Capture(const RECT& area)
      : left_(area.left),
        top_(area.top),
        width_(area.right - area.left),
        height_(area.bottom - area.top) {
    pixels_.resize(static_cast<std::size_t>(width_ * height_));
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, left_, top_, SRCCOPY);
    GdiFlush();
    const auto* bgra = static_cast<const std::uint8_t*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] = {bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]};
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  // The pixel at screen point (x, y); must lie in the captured area.
  Colour at(int x, int y) const {
    return pixels_[static_cast<std::size_t>((y - top_) * width_ + (x - left_))];
  }

  // How many pixels of `area` (screen coordinates) satisfy `test`.
  template <class Test>
  int count_if(const RECT& area, Test test) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += test(at(x, y)) ? 1 : 0;
    }
    return n;
  }

  // How many pixels of `area` have exactly `colour`.
  int count(const RECT& area, Colour colour) const {
    return count_if(area, [colour](Colour c) { return c == colour; });
  }

  // True when every pixel of `area` is `colour`.
  bool all(const RECT& area, Colour colour) const {
    return count(area, colour) == (area.right - area.left) * (area.bottom - area.top);
  }

  // The same area, pixel for pixel.
  friend bool operator==(const Capture&, const Capture&) = default;

 private:
  int left_, top_, width_, height_;
  std::vector<Colour> pixels_;
};

// The screen rectangle of a window, whole (frame included) or client area.
inline RECT window_area(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}
inline RECT client_area(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Runs the calling thread's pending messages, so its windows' pending
// paints are done (and, the queue once empty, handed to the screen).
inline void run_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Runs the calling thread's messages until `done` holds, asking it after
// each round; false when it still does not hold after `limit_ms`, a limit
// that only tells a hang.
template <class Done>
bool pump_until(Done done, DWORD limit_ms = 5000) {
  const ULONGLONG end = GetTickCount64() + limit_ms;
  for (;;) {
    run_messages();
    if (done()) return true;
    if (GetTickCount64() > end) return false;
    Sleep(5);
  }
}

// True when `window` or any window inside it waits for a paint.
inline bool waits_for_paint(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  bool waits = false;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&waits));
  return waits;
}

// Runs the calling thread's messages until its window `window` shows on the
// screen what it has drawn: neither it nor any window inside it waits for a
// paint, and the screen shows the same picture of it on either side of a
// round of messages. False when that does not come within `limit_ms`.
inline bool pump_until_painted(HWND window, DWORD limit_ms = 5000) {
  std::optional<Capture> before;
  return pump_until(
      [&] {
        if (waits_for_paint(window)) {
          before.reset();
          return false;
        }
        Capture now(window_area(window));
        const bool settled = before.has_value() && *before == now;
        before = std::move(now);
        return settled;
      },
      limit_ms);
}

}  // namespace kalvoro::test
