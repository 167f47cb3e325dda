#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pirolan {

// Bit i of cr (lf, nul) is set where block[i] is a CR (an LF, a NUL); block
// has 64 readable bytes. Finding every break of a block at once, and the NUL
// that ends the text in the same pass, keeps loading a large list close to
// the speed of reading it.
struct BreakMasks {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t nul = 0;
};

#if defined(__SSE2__)
namespace detail {
inline std::uint64_t Mask16(__m128i v, __m128i c, int shift) {
  return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))}
         << shift;
}
}  // namespace detail
#endif

inline BreakMasks FindBreaks64(const char* block) {
  BreakMasks m;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const auto* p = reinterpret_cast<const __m128i*>(block);
  // Written out: the compiler keeps a counted loop here, which is slower.
  const __m128i v0 = _mm_loadu_si128(p);
  const __m128i v1 = _mm_loadu_si128(p + 1);
  const __m128i v2 = _mm_loadu_si128(p + 2);
  const __m128i v3 = _mm_loadu_si128(p + 3);
  m.cr = detail::Mask16(v0, cr, 0) | detail::Mask16(v1, cr, 16) | detail::Mask16(v2, cr, 32) |
         detail::Mask16(v3, cr, 48);
  m.lf = detail::Mask16(v0, lf, 0) | detail::Mask16(v1, lf, 16) | detail::Mask16(v2, lf, 32) |
         detail::Mask16(v3, lf, 48);
  m.nul = detail::Mask16(v0, nul, 0) | detail::Mask16(v1, nul, 16) | detail::Mask16(v2, nul, 32) |
          detail::Mask16(v3, nul, 48);
#else
  for (std::size_t i = 0; i < 64; ++i) {
    if (block[i] == '\r') m.cr |= std::uint64_t{1} << i;
    if (block[i] == '\n') m.lf |= std::uint64_t{1} << i;
    if (block[i] == '\0') m.nul |= std::uint64_t{1} << i;
  }
#endif
  return m;
}

}  // namespace pirolan
