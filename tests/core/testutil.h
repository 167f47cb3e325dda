#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "pirolan/error.h"
#include "pirolan/stringlist.h"

namespace pirolan::test {

// The program's paths are UTF-8 strings on Windows and the system's bytes
// elsewhere; these convert them to and from the library's paths.
inline std::filesystem::path PathOf(const std::string& utf8) {
  return {std::u8string(utf8.begin(), utf8.end())};
}
inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string u8 = path.u8string();
  return {u8.begin(), u8.end()};
}

// A fresh directory under the system's temp folder, removed with its content.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("pirolan-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string File(const std::string& name) const {
    return Utf8Of(path_ / PathOf(name));
  }

 private:
  std::filesystem::path path_;
};

// The message of the Error that f throws, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of size bytes that starts with head, zeros after it, which the file
// system keeps as a hole: a huge file that costs no disk space.
inline void WriteSparse(const std::string& path, const std::string& head, std::uintmax_t size) {
  WriteBytes(path, head);
  std::filesystem::resize_file(PathOf(path), size);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names in dir other than the given ones: temporary files left behind.
inline std::size_t EntriesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace pirolan::test

namespace pirolan {

// Failure messages show a list's entries, not its bytes in memory.
inline void PrintTo(const StringList& list, std::ostream* os) {
  *os << "{";
  for (std::size_t i = 0; i < list.Count(); ++i) *os << (i > 0 ? ", \"" : "\"") << list[i] << "\"";
  *os << "}";
}

}  // namespace pirolan
