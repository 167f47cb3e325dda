#include "pirolan/startpage.h"

#include <cstring>

#include "pirolan/fileio.h"

namespace pirolan {
namespace {

// "ü" is the Windows-1252 byte 0xFC: the page is 8-bit text.
constexpr std::string_view kHead = "<html><head><title>Pirolan 1.0</title></head><body>";
constexpr std::string_view kFramePrefix = "<iframe height=\"768\" width=\"980\" src=\"";
constexpr std::string_view kFrameSuffix =
    "\">Ihr Browser unterst\xFCtzt leider keine iFrames.</iframe>";
constexpr std::string_view kRule = "<hr>";

std::string_view Reference(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return {};
  }
}

}  // namespace

std::string EscapeAttribute(std::string_view entry) {
  std::string out;
  out.reserve(entry.size());
  for (char c : entry) {
    const std::string_view ref = Reference(c);
    if (ref.empty()) {
      out += c;
    } else {
      out += ref;
    }
  }
  return out;
}

StringList BuildStartPage(const StringList& entries) {
  StringList lines;
  std::size_t bytes = kHead.size();
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    bytes += kFramePrefix.size() + entries[i].size() + kFrameSuffix.size() + kRule.size();
  }
  lines.Reserve(1 + 2 * entries.Count(), bytes);
  lines.Add(kHead);
  std::string frame;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const std::string_view entry = entries[i];
    frame.assign(kFramePrefix);
    if (entry.find_first_of("&\"<>") == std::string_view::npos) {
      frame.append(entry);
    } else {
      frame.append(EscapeAttribute(entry));
    }
    frame.append(kFrameSuffix);
    lines.Add(frame);
    lines.Add(kRule);
  }
  return lines;
}

void WriteStartPage(const std::string& path, const StringList& lines) {
  ReplaceFile(path, lines.Text());
}

}  // namespace pirolan
