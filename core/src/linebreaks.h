#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pirolan {

// Bit i is set where block[i] is a CR or an LF; block has 64 readable bytes.
// Finding all breaks of a block at once keeps loading a large list close to
// the speed of reading it.
inline std::uint64_t BreakMask64(const char* block) {
  std::uint64_t mask = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hit))} << (16 * k);
  }
#else
  for (int i = 0; i < 64; ++i) {
    if (block[i] == '\r' || block[i] == '\n') mask |= std::uint64_t{1} << i;
  }
#endif
  return mask;
}

}  // namespace pirolan
