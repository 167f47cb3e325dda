#include <array>
#include <cerrno>
#include <cstring>

#include "pirolan/error.h"

namespace pirolan {

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

std::string SystemErrorText(unsigned long code) {
  // strerror follows LC_MESSAGES, so the text comes in the user's language.
  std::array<char, 256> buf{};
  const char* text = strerror_r(static_cast<int>(code), buf.data(), buf.size());
  return TrimErrorText(text ? text : "");
}

}  // namespace pirolan
