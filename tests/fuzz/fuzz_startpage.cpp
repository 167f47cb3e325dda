// Property: whatever an entry holds, its frame's source attribute ends
// exactly where the frame line's fixed suffix begins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pirolan/startpage.h"

namespace {
constexpr std::string_view kPrefix = "<iframe height=\"768\" width=\"980\" src=\"";
constexpr std::string_view kSuffix = "\">Ihr Browser unterst\xFCtzt leider keine iFrames.</iframe>";

bool EveryAmpersandIsAReference(std::string_view s) {
  for (std::size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
    const std::string_view rest = s.substr(at);
    if (!rest.starts_with("&amp;") && !rest.starts_with("&quot;") && !rest.starts_with("&lt;") &&
        !rest.starts_with("&gt;")) {
      return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every piece of the input between CR, LF and NUL is one entry, as typed.
  pirolan::StringList entries;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  while (!in.empty()) {
    const std::size_t cut = in.find_first_of(std::string_view("\r\n\0", 3));
    entries.Add(in.substr(0, cut));
    in.remove_prefix(cut == std::string_view::npos ? in.size() : cut + 1);
  }
  const pirolan::StartPageLines lines = pirolan::BuildStartPage(entries);
  if (lines.Count() != 1 + 2 * entries.Count()) std::abort();
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const std::string line = lines[1 + 2 * i];
    if (!std::string_view(line).starts_with(kPrefix) ||
        !std::string_view(line).ends_with(kSuffix)) {
      std::abort();
    }
    const std::string_view source = std::string_view(line).substr(
        kPrefix.size(), line.size() - kPrefix.size() - kSuffix.size());
    if (source.find_first_of("\"<>") != std::string_view::npos) std::abort();
    if (!EveryAmpersandIsAReference(source)) std::abort();
    if (lines[2 + 2 * i] != "<hr>") std::abort();
  }
  return 0;
}
