/*
 * Copies text to the clipboard as CF_UNICODETEXT. The text and its terminator go into movable
 * global memory under a scoped lock, then the clipboard is opened for the window, emptied and
 * handed that memory. The scope guards close the clipboard and unlock the memory on every return
 * path, and GlobalHandle frees the memory unless SetClipboardData accepted it.
 */
#include "clipboard.h"

#include <cstring>

#include "handles.h"
#include "pirolan/wide.h"

namespace pirolan::win32 {
namespace {

// The clipboard, open for one scope.
class OpenClipboard {
 public:
  explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  ~OpenClipboard() {
    if (open_) ::CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

// Memory locked for one scope.
class Locked {
 public:
  explicit Locked(HGLOBAL memory) : memory_(memory), at_(::GlobalLock(memory)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() {
    if (at_ != nullptr) ::GlobalUnlock(memory_);
  }
  [[nodiscard]] void* at() const { return at_; }

 private:
  HGLOBAL memory_;
  void* at_;
};

}  // namespace

bool PutOnClipboard(HWND window, const std::wstring& wide) {
  // Counts the terminating null: "ab" takes (2 + 1) * 2 = 6 bytes where wchar_t is two bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  GlobalHandle memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  {
    // The inner scope unlocks the memory before the clipboard is given it.
    const Locked locked(memory.get());
    if (locked.at() == nullptr) return false;
    std::memcpy(locked.at(), wide.c_str(), bytes);
  }
  const OpenClipboard clipboard(window);
  if (!clipboard || !::EmptyClipboard()) return false;
  if (::SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) return false;
  memory.release();  // the clipboard owns it now
  return true;
}

bool PutOnClipboard(HWND window, const std::string& text) {
  return PutOnClipboard(window, Wide(text));
}

}  // namespace pirolan::win32
