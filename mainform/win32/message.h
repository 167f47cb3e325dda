#pragma once

#include <windows.h>

namespace pirolan::win32 {

// A pointer or handle that a message or window slot carries as an integer.
template <typename T, typename Int>
T FromParam(Int value) {
  return reinterpret_cast<T>(value);  // NOLINT(performance-no-int-to-ptr): how messages carry them
}

}  // namespace pirolan::win32
