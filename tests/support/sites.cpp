/*
 * Reads the test sites' addresses from PIROLAN_SITES_* variables and asks the HTTP site about the
 * framing cases. Ask fetches a path with default FetchLimits. The count comes in an X-Count
 * header, and each field in an X-Sent header of the form name=value, both halves percent-encoded.
 */
#include "sites.h"

#include <cstdlib>
#include <string_view>

#include "pirolan/sitefetch.h"

namespace pirolan::test {
namespace {

// Each %XX becomes one byte; a % with fewer than two characters after it stays literal.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string_view Stripped(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

FetchResult Ask(const std::string& path) {
  FetchLimits limits;
  return FetchForFrame(Site("HTTP") + path, limits, {});
}

}  // namespace

std::string Site(const std::string& which) {
  const char* value = std::getenv(("PIROLAN_SITES_" + which).c_str());
  return value != nullptr ? value : "";
}

int SitesCaseCount() {
  for (const HeaderField& field : Ask("/count").headers) {
    // Without that header the count is 0.
    if (field.name == "X-Count") return std::stoi(field.value);
  }
  return 0;
}

HeaderFields SitesCaseFields(int n) {
  HeaderFields fields;
  for (const HeaderField& field : Ask("/fields/" + std::to_string(n)).headers) {
    if (field.name != "X-Sent") continue;
    const std::size_t equals = field.value.find('=');
    // The value is decoded before it is stripped, so encoded spaces at its ends go too: %20a%20
    // becomes a.
    fields.push_back({Decoded(std::string_view(field.value).substr(0, equals)),
                      std::string(Stripped(Decoded(field.value.substr(equals + 1))))});
  }
  return fields;
}

}  // namespace pirolan::test
