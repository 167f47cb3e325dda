#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "pirolan/bigbuffer.h"
#include "pirolan/error.h"

namespace pirolan {

// Reads a file that the system says holds size bytes, through read(buffer,
// room) which returns how many bytes it read, 0 at the end. A file that does
// not fit in memory, or not even in the address space of a 32-bit process,
// fails with the file-open message naming path, before anything is read.
template <class Read>
Bytes ReadWhole(const std::string& path, std::uint64_t size, Read&& read) {
  Bytes data;
  std::size_t have = 0;
  try {
    // One byte to spare, so that the read seeing the end needs no larger buffer.
    if (size >= data.max_size()) throw std::bad_alloc();
    data.resize(static_cast<std::size_t>(size) + 1);
    for (;;) {
      // The file grew; max_size is far below half the address space, so this cannot wrap.
      if (have == data.size()) data.resize(have * 2);
      const std::size_t got = read(data.data() + have, data.size() - have);
      if (got == 0) break;
      have += got;
    }
  } catch (const std::bad_alloc&) {
    throw FileOpenError(path, msg::kOutOfMemory);
  } catch (const std::length_error&) {
    throw FileOpenError(path, msg::kOutOfMemory);
  }
  data.resize(have);
  return data;
}

}  // namespace pirolan
