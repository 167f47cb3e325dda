#include <windows.h>

#include <memory>

#include "pirolan/error.h"
#include "pirolan/wide.h"

namespace pirolan {

unsigned long LastSystemError() { return ::GetLastError(); }

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&::LocalFree)> owner(buffer, &::LocalFree);
  if (n == 0 || buffer == nullptr) return {};
  return TrimErrorText(win32::Utf8(std::wstring_view(buffer, n)));
}

}  // namespace pirolan
