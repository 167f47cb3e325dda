#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace pirolan {

// Gathers the many small pieces of a file (an entry, a line break) into large
// blocks, so that writing it costs a few system calls, not one per piece.
class WriteBuffer {
 public:
  explicit WriteBuffer(std::size_t size_hint)
      : buffer_(std::clamp<std::size_t>(size_hint, 1, kMaxBuffer)) {}

  // Hands full blocks to out(data, size); a piece larger than the buffer goes
  // straight through.
  template <class Out>
  void Put(std::string_view bytes, const Out& out) {
    if (bytes.size() <= buffer_.size() - used_) {
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    Drain(out);
    if (bytes.size() >= buffer_.size()) {
      out(bytes.data(), bytes.size());
    } else {
      std::memcpy(buffer_.data(), bytes.data(), bytes.size());
      used_ = bytes.size();
    }
  }

  // Hands what is gathered to out.
  template <class Out>
  void Drain(const Out& out) {
    if (used_ == 0) return;
    out(buffer_.data(), used_);
    used_ = 0;
  }

 private:
  // Large enough that system calls do not dominate, small enough to stay in cache.
  static constexpr std::size_t kMaxBuffer = std::size_t{256} * 1024;

  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace pirolan
