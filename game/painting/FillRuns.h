// Runs of the paintable area along one row of the clearing image (alpha >= 100), found four
// pixels at a time with SSE2 where the target has it. Internal to the bucket passes; not a
// general image scanner.
#pragma once
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quillby::Sketchory::runs {

// First column >= j whose alpha is at least (paintable) or below (!paintable) `limit`, or w.
template <bool Paintable>
inline int NextWhere(const uint8_t* row, int j, int w, uint8_t limit) {
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi8(static_cast<char>(limit));
    for (; j + 4 <= w; j += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * j));
        unsigned atLeast = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, k), v))) & 0x8888u;
        if (!Paintable) atLeast ^= 0x8888u;
        if (atLeast) return j + (std::countr_zero(atLeast) >> 2);
    }
#endif
    for (; j < w; ++j)
        if ((row[4 * j + 3] >= limit) == Paintable) return j;
    return w;
}

// Whether any of the n pixels of `row` has alpha >= limit (limit > 0): one test per row
// rather than one per four pixels.
inline bool AnyAtLeast(const uint8_t* row, int n, uint8_t limit) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), k = _mm_set1_epi8(static_cast<char>(limit));
    __m128i most = _mm_setzero_si128();
    for (; j + 4 <= n; j += 4)
        most = _mm_max_epu8(most, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * j)), alpha));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(most, k), most)) & 0x8888) return true;
#endif
    for (; j < n; ++j)
        if (row[4 * j + 3] >= limit) return true;
    return false;
}

// The next run [first, end) of pixels with alpha >= limit at or after j; false when none.
inline bool NextRun(const uint8_t* row, int& j, int w, uint8_t limit, int& first, int& end) {
    first = NextWhere<true>(row, j, w, limit);
    if (first == w) return false;
    end = NextWhere<false>(row, first + 1, w, limit);
    j = end;
    return true;
}

}  // namespace Quillby::Sketchory::runs
