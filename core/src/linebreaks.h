#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pirolan {

// Bit i of cr (lf) is set where block[i] is a CR (an LF); block has 64
// readable bytes. Finding all breaks of a block at once keeps loading a large
// list close to the speed of reading it.
struct BreakMasks {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
};

inline BreakMasks FindBreaks64(const char* block) {
  BreakMasks m;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    m.cr |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
            << (16 * k);
    m.lf |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
            << (16 * k);
  }
#else
  for (std::size_t i = 0; i < 64; ++i) {
    if (block[i] == '\r') m.cr |= std::uint64_t{1} << i;
    if (block[i] == '\n') m.lf |= std::uint64_t{1} << i;
  }
#endif
  return m;
}

}  // namespace pirolan
