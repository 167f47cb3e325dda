// Properties: every byte string survives the trip through UTF-8, and UTF-8
// text is either refused or comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pirolan/error.h"
#include "pirolan/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (pirolan::Utf8ToCp1252(pirolan::Cp1252ToUtf8(bytes)) != bytes) std::abort();
  try {
    const std::string cp1252 = pirolan::Utf8ToCp1252(bytes);
    if (pirolan::Cp1252ToUtf8(cp1252) != bytes) std::abort();
  } catch (const pirolan::Error&) {
    // Refused: text without a Windows-1252 form, or not UTF-8.
  }
  return 0;
}
