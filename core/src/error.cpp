#include "pirolan/error.h"

#include <array>
#include <cstdio>
#include <new>

#include "pirolan/fileio.h"

namespace pirolan {

std::string Format(std::string_view fmt, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(fmt.size() + 64);
  auto arg = args.begin();
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 's' && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

std::string MessageOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return std::string(msg::kOutOfMemory);
  return e.what();
}

std::string TrimErrorText(std::string text) {
  while (!text.empty()) {
    const char c = text.back();
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '.') break;
    text.pop_back();
  }
  return text;
}

Error FileOpenError(const std::string& path, std::string_view reason) {
  return Error(Format(msg::kFileOpen, {AbsolutePath(path), reason}));
}

Error FileOpenError(const std::string& path, unsigned long code) {
  return FileOpenError(path, SystemErrorText(code));
}

Error FileCreateError(const std::string& path, std::string_view reason) {
  return Error(Format(msg::kFileCreate, {AbsolutePath(path), reason}));
}

Error FileCreateError(const std::string& path, unsigned long code) {
  return FileCreateError(path, SystemErrorText(code));
}

Error BackupError(const std::string& from, const std::string& to, unsigned long code) {
  return Error(Format(msg::kBackup, {AbsolutePath(from), AbsolutePath(to), SystemErrorText(code)}));
}

Error UnstorableCharacter(std::string_view utf8_char, unsigned long code_point) {
  std::array<char, 16> code{};
  std::snprintf(code.data(), code.size(), "U+%04lX", code_point);
  return Error(Format(msg::kUnstorableCharacter, {utf8_char, code.data()}));
}

Error MalformedText() { return Error{std::string(msg::kMalformedText)}; }

}  // namespace pirolan
