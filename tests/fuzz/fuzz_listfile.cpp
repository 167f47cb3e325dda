// Property: saving a loaded list and loading it again gives the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pirolan/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pirolan::StringList loaded;
  loaded.SetText(std::string(reinterpret_cast<const char*>(data), size));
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
