#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "pirolan/error.h"

namespace pirolan {
namespace {

struct IconvClose {
  void operator()(void* cd) const { ::iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvClose>;

// The C library's texts come in the locale's character set (ISO-8859-1 under
// de_DE.ISO-8859-1, say); the program's texts are UTF-8.
std::string LocaleToUtf8(std::string_view text) {
  const char* const codeset = ::nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0) return std::string(text);
  const iconv_t opened = ::iconv_open("UTF-8", codeset);
  // iconv_open's failure is the handle -1.
  if (reinterpret_cast<std::intptr_t>(opened) == -1) return std::string(text);
  const Converter cd(opened);
  std::string in(text);
  std::string out(in.size() * 4, '\0');  // UTF-8 takes at most 4 bytes a character
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  if (::iconv(opened, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return std::string(text);  // not in the locale's character set after all: as it came
  }
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

std::string SystemErrorText(unsigned long code) {
  // strerror follows LC_MESSAGES, so the text comes in the user's language.
  std::array<char, 256> buf{};
  const char* text = strerror_r(static_cast<int>(code), buf.data(), buf.size());
  return TrimErrorText(LocaleToUtf8(text ? text : ""));
}

}  // namespace pirolan
