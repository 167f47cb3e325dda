// Properties: the list matches the splitting rules done the plain way, and
// saving a loaded list and loading it again gives the same list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pirolan/stringlist.h"
#include "plain_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pirolan::StringList loaded;
  loaded.SetText(text);
  const std::vector<std::string> plain = pirolan::test::PlainSplit(text);
  if (plain.size() != loaded.Count()) std::abort();
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (loaded[i] != plain[i]) std::abort();
  }
  const std::string saved = loaded.Text();
  pirolan::StringList again;
  again.SetText(saved);
  if (!(again == loaded) || again.Text() != saved) std::abort();
  // No entry may hold a break or a NUL, or it would not survive the file.
  for (std::size_t i = 0; i < loaded.Count(); ++i) {
    if (loaded[i].find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();
  }
  return 0;
}
