#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace pirolan {

// Memory for buffers of many megabytes (a large list file and its index).
// On Linux it comes in huge pages, so that filling it costs a few page
// faults instead of one per 4 KiB.
void* AllocateBig(std::size_t bytes);
void FreeBig(void* p, std::size_t bytes) noexcept;

// Smaller buffers come from the heap, which reuses its memory; larger ones
// would be fresh pages anyway.
inline constexpr std::size_t kBigBuffer = std::size_t{32} << 20;

template <class T>
struct BigAllocator {
  using value_type = T;
  BigAllocator() = default;
  template <class U>
  explicit BigAllocator(const BigAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    return static_cast<T*>(bytes >= kBigBuffer ? AllocateBig(bytes) : ::operator new(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kBigBuffer) {
      FreeBig(p, bytes);
    } else {
      ::operator delete(p);
    }
  }
  template <class U>
  bool operator==(const BigAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

using Bytes = std::basic_string<char, std::char_traits<char>, BigAllocator<char>>;

}  // namespace pirolan
