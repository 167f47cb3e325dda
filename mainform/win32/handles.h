#pragma once

// Owners for the window system's handles, so each one is freed on every path.

#include <windows.h>

#include <utility>

namespace pirolan::win32 {

template <typename H, auto Free>
class Owned {
 public:
  Owned() = default;
  explicit Owned(H h) : h_(h) {}
  Owned(Owned&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    reset(std::exchange(other.h_, nullptr));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  [[nodiscard]] H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void reset(H h = nullptr) {
    if (h_ != nullptr) Free(h_);
    h_ = h;
  }
  // Gives the handle up without freeing it (it was freed elsewhere).
  H release() { return std::exchange(h_, nullptr); }

 private:
  H h_ = nullptr;
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void FreeGlobal(HGLOBAL h) { ::GlobalFree(h); }

using FontHandle = Owned<HFONT, DeleteGdiObject>;
using BitmapHandle = Owned<HBITMAP, DeleteGdiObject>;
using PenHandle = Owned<HPEN, DeleteGdiObject>;
using IconHandle = Owned<HICON, ::DestroyIcon>;
using MenuHandle = Owned<HMENU, ::DestroyMenu>;
using WindowHandle = Owned<HWND, ::DestroyWindow>;
using GlobalHandle = Owned<HGLOBAL, FreeGlobal>;

// A window's device context (the screen's without one), for measuring text
// and reading pixels.
class WindowDC {
 public:
  explicit WindowDC(HWND window = nullptr) : window_(window), dc_(::GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() { ::ReleaseDC(window_, dc_); }
  [[nodiscard]] HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context for one scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() { ::SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace pirolan::win32
