#include "pirolan/startpage.h"

#include <cstdint>
#include <cstring>

#include "pirolan/address.h"
#include "pirolan/fileio.h"
#include "pirolan/version.h"

namespace pirolan {
namespace {

// "ü" is the Windows-1252 byte 0xFC: the page is 8-bit text.
constexpr std::string_view kHead = "<html><head><title>" PIROLAN_TITLE "</title></head><body>";
constexpr std::string_view kFramePrefix = R"(<iframe height="768" width="980" src=")";
constexpr std::string_view kFrameSuffix =
    "\">Ihr Browser unterst\xFCtzt leider keine iFrames.</iframe>";
// A site that refuses frames: a link, with "lässt" and "öffnet" in Windows-1252.
constexpr std::string_view kLinkPrefix = R"(<p><a href=")";
constexpr std::string_view kLinkMiddle = R"(">)";
constexpr std::string_view kLinkSuffix =
    "</a><br>Diese Seite l\xE4sst sich nicht in einem Rahmen anzeigen. Ein Klick auf die Adresse "
    "\xF6"
    "ffnet sie.</p>";
constexpr std::string_view kHttps = "https://";
constexpr std::string_view kRule = "<hr>";
constexpr std::string_view kBreak = "\r\n";

std::string_view Reference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return {};
  }
}

// Runs over every byte of every entry, so it looks at eight bytes at a time:
// '&' and '"' differ only in bit 2, '<' and '>' only in bit 1.
bool NeedsEscape(std::string_view entry) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = kOnes * 0x80;
  // Non-zero when some byte of x is b (the classic test for a zero byte).
  const auto has = [](std::uint64_t x, std::uint64_t b) {
    const std::uint64_t y = x ^ (kOnes * b);
    return (y - kOnes) & ~y & kHighs;
  };
  std::size_t i = 0;
  for (; i + 8 <= entry.size(); i += 8) {
    std::uint64_t x = 0;
    std::memcpy(&x, entry.data() + i, 8);
    if ((has(x & ~(kOnes * 4), '"') | has(x & ~(kOnes * 2), '<')) != 0) return true;
  }
  for (; i < entry.size(); ++i) {
    if (!Reference(entry[i]).empty()) return true;
  }
  return false;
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

namespace {

template <class Out>
void EmitEscaped(std::string_view text, Out& out) {
  if (NeedsEscape(text)) {
    out(EscapeAttribute(text));
  } else {
    out(text);
  }
}

}  // namespace

// The one writer of the page's line index (without its line break): hands its
// pieces to out, so that a line on its own and the whole file come out alike.
template <class Out>
void StartPageLines::EmitLine(std::size_t index, Out&& out) const {
  if (index == 0) {
    out(kHead);
    return;
  }
  if (index % 2 == 0) {
    out(kRule);
    return;
  }
  const std::string_view entry = (*entries_)[(index - 1) / 2];
  const bool https = !options_.folder.empty() && GetsHttps(entry, options_.folder);
  if (options_.refused) {
    const std::string address =
        https ? std::string(kHttps) + std::string(entry) : std::string(entry);
    if (options_.refused(address)) {
      out(kLinkPrefix);
      EmitEscaped(address, out);
      out(kLinkMiddle);
      EmitEscaped(address, out);
      out(kLinkSuffix);
      return;
    }
  }
  out(kFramePrefix);
  if (https) out(kHttps);
  EmitEscaped(entry, out);
  out(kFrameSuffix);
}

StartPageLines BuildStartPage(const StringList& entries, PageOptions options) {
  return StartPageLines(entries, std::move(options));
}

std::string StartPageLines::operator[](std::size_t index) const {
  std::string line;
  EmitLine(index, [&line](std::string_view piece) { line += piece; });
  return line;
}

std::size_t StartPageLines::Size() const noexcept {
  const std::size_t n = entries_->Count();
  // TextSize already counts each entry's CR LF; the rule line needs its own.
  return kHead.size() + 2 + n * (kFramePrefix.size() + kFrameSuffix.size() + kRule.size() + 2) +
         entries_->TextSize();
}

void WriteStartPage(const std::string& path, const StartPageLines& lines) {
  SaveFile file(path, lines.Size());
  const auto write = [&file](std::string_view piece) { file.Write(piece); };
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    lines.EmitLine(i, write);
    file.Write(kBreak);
  }
  file.Commit();
}

}  // namespace pirolan
