#include <algorithm>
#include <cstring>

#include "pirolan/fileio.h"

namespace pirolan {

namespace {
// Large enough that syscalls do not dominate, small enough to stay in cache.
constexpr std::size_t kMaxBuffer = std::size_t{256} * 1024;
}  // namespace

AtomicFile::AtomicFile(std::string path, std::size_t size_hint)
    : path_(std::move(path)), buffer_(std::clamp<std::size_t>(size_hint, 1, kMaxBuffer)) {
  Open();
}

AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Write(std::string_view bytes) {
  if (bytes.size() <= buffer_.size() - used_) {
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  Drain();
  if (bytes.size() >= buffer_.size()) {
    WriteOut(bytes.data(), bytes.size());
  } else {
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
}

void AtomicFile::Drain() {
  if (used_ == 0) return;
  WriteOut(buffer_.data(), used_);
  used_ = 0;
}

void AtomicFile::Commit() {
  Drain();
  Finish();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path, bytes.size());
  file.Write(bytes);
  file.Commit();
}

}  // namespace pirolan
