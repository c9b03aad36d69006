// Scoped owners for the Win32 handles of the shell, the window's look and
// the skinning service, so that every path out of start-up and every paint
// path gives back what it took: owned handles released on scope exit,
// selections into a DC undone, device contexts given back, a registered
// window class unregistered.
#pragma once

#include <windows.h>

#include <utility>

namespace kalvoro::win32 {

// One handle of type H, given back by Release on scope exit. A null handle
// owns nothing.
template <typename H, auto Release>
class Owned {
 public:
  Owned() noexcept = default;
  explicit Owned(H handle) noexcept : handle_(handle) {}
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  H get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // Gives back the handle held and takes `handle` instead.
  void reset(H handle = nullptr) noexcept {
    if (handle_ != nullptr) Release(handle_);
    handle_ = handle;
  }

 private:
  H handle_ = nullptr;
};

// A GDI object (HFONT, HBRUSH, ...) deleted with its owner.
template <typename H>
using GdiObject = Owned<H, &DeleteObject>;

// Selects an object into a DC for the lifetime of the scope.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// An icon, destroyed with its owner.
using OwnedIcon = Owned<HICON, &DestroyIcon>;

// GetDC / GetWindowDC paired with ReleaseDC; a null window gives the screen.
class WindowDc {
 public:
  WindowDc(HWND window, bool whole_window) noexcept
      : window_(window), dc_(whole_window ? GetWindowDC(window) : GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint paired with EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// A registered window class, unregistered on scope exit.
class RegisteredClass {
 public:
  RegisteredClass() noexcept = default;
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;
  ~RegisteredClass() {
    if (atom_ != 0) UnregisterClassW(MAKEINTRESOURCEW(atom_), instance_);
  }
  // Registers `wc`; false when the system refuses it.
  bool register_class(const WNDCLASSEXW& wc) noexcept {
    atom_ = RegisterClassExW(&wc);
    instance_ = wc.hInstance;
    return atom_ != 0;
  }
  LPCWSTR name() const noexcept { return MAKEINTRESOURCEW(atom_); }

 private:
  ATOM atom_ = 0;
  HINSTANCE instance_ = nullptr;
};

}  // namespace kalvoro::win32
