#include <windows.h>

#include <memory>

#include "pirolan/error.h"
#include "pirolan/text.h"

namespace pirolan {

unsigned long LastSystemError() { return ::GetLastError(); }

std::string SystemErrorText(unsigned long code) {
  char* buffer = nullptr;
  const DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  const std::unique_ptr<char, decltype(&::LocalFree)> owner(buffer, &::LocalFree);
  if (n == 0 || buffer == nullptr) return {};
  return TrimErrorText(SystemToUtf8(std::string_view(buffer, n)));
}

}  // namespace pirolan
