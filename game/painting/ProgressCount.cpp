// The progress counts: a plain loop for any tail, SSE2 and AVX2 passes that count four or
// eight pixels per step with lane counters (a comparison result of -1 is subtracted).
#include "game/painting/ProgressCount.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SKETCHORY_X86 1
#endif

namespace Quillby::Sketchory {
namespace {

// Pixels as little-endian words: r | g << 8 | b << 16 | a << 24.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kGrey76 = 0x004C4C4Cu;
constexpr uint32_t kGrey179 = 0x00B3B3B3u;
constexpr uint32_t kWhiteRgb = 0x00FFFFFFu;
constexpr uint32_t kLightBlue = 0x00FFF5E1u;  // (225, 245, 255)

void CountRange(const uint8_t* p, size_t from, size_t to, ProgressCounts& c) {
    for (size_t i = from; i < to; ++i) {
        uint32_t v;
        std::memcpy(&v, p + i * 4, 4);
        const uint32_t rgb = v & kRgbMask, a = v >> 24;
        const bool grey = rgb == kGrey76 || rgb == kGrey179;
        c.blackRemaining += grey && a != 0;
        c.unpainted += grey || rgb == kWhiteRgb || rgb == kLightBlue;
        c.whiteRemaining += v == 0xFFFFFFFFu;
        c.lightBlueRemaining += a >= 3 && a <= 199;
    }
}

#if SKETCHORY_X86
// Each lane's comparison results are -1 or 0; subtracting them counts.
struct Sse2Sums {
    __m128i black = _mm_setzero_si128(), unpainted = _mm_setzero_si128(), white = _mm_setzero_si128(),
            light = _mm_setzero_si128();
};

int HorizontalSum(__m128i v) {
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

size_t CountSse2(const uint8_t* p, size_t n, ProgressCounts& c) {
    const __m128i mask = _mm_set1_epi32(int(kRgbMask)), g76 = _mm_set1_epi32(int(kGrey76)),
                  g179 = _mm_set1_epi32(int(kGrey179)), wRgb = _mm_set1_epi32(int(kWhiteRgb)),
                  lb = _mm_set1_epi32(int(kLightBlue)), ones = _mm_set1_epi32(-1), two = _mm_set1_epi32(2),
                  t200 = _mm_set1_epi32(200), zero = _mm_setzero_si128();
    Sse2Sums s;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
        const __m128i rgb = _mm_and_si128(v, mask);
        const __m128i a = _mm_srli_epi32(v, 24);
        const __m128i grey = _mm_or_si128(_mm_cmpeq_epi32(rgb, g76), _mm_cmpeq_epi32(rgb, g179));
        const __m128i wl = _mm_or_si128(_mm_cmpeq_epi32(rgb, wRgb), _mm_cmpeq_epi32(rgb, lb));
        s.black = _mm_sub_epi32(s.black, _mm_andnot_si128(_mm_cmpeq_epi32(a, zero), grey));
        s.unpainted = _mm_sub_epi32(s.unpainted, _mm_or_si128(grey, wl));
        s.white = _mm_sub_epi32(s.white, _mm_cmpeq_epi32(v, ones));
        s.light = _mm_sub_epi32(s.light, _mm_and_si128(_mm_cmpgt_epi32(a, two), _mm_cmpgt_epi32(t200, a)));
    }
    c.blackRemaining += HorizontalSum(s.black);
    c.unpainted += HorizontalSum(s.unpainted);
    c.whiteRemaining += HorizontalSum(s.white);
    c.lightBlueRemaining += HorizontalSum(s.light);
    return i;
}

__attribute__((target("avx2"))) int HorizontalSum256(__m256i v) {
    return HorizontalSum(_mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

__attribute__((target("avx2"))) size_t CountAvx2(const uint8_t* p, size_t n, ProgressCounts& c) {
    const __m256i mask = _mm256_set1_epi32(int(kRgbMask)), g76 = _mm256_set1_epi32(int(kGrey76)),
                  g179 = _mm256_set1_epi32(int(kGrey179)), wRgb = _mm256_set1_epi32(int(kWhiteRgb)),
                  lb = _mm256_set1_epi32(int(kLightBlue)), ones = _mm256_set1_epi32(-1),
                  two = _mm256_set1_epi32(2), t200 = _mm256_set1_epi32(200), zero = _mm256_setzero_si256();
    __m256i black = zero, unpainted = zero, white = zero, light = zero;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 4));
        const __m256i rgb = _mm256_and_si256(v, mask);
        const __m256i a = _mm256_srli_epi32(v, 24);
        const __m256i grey = _mm256_or_si256(_mm256_cmpeq_epi32(rgb, g76), _mm256_cmpeq_epi32(rgb, g179));
        const __m256i wl = _mm256_or_si256(_mm256_cmpeq_epi32(rgb, wRgb), _mm256_cmpeq_epi32(rgb, lb));
        black = _mm256_sub_epi32(black, _mm256_andnot_si256(_mm256_cmpeq_epi32(a, zero), grey));
        unpainted = _mm256_sub_epi32(unpainted, _mm256_or_si256(grey, wl));
        white = _mm256_sub_epi32(white, _mm256_cmpeq_epi32(v, ones));
        light = _mm256_sub_epi32(light, _mm256_and_si256(_mm256_cmpgt_epi32(a, two), _mm256_cmpgt_epi32(t200, a)));
    }
    c.blackRemaining += HorizontalSum256(black);
    c.unpainted += HorizontalSum256(unpainted);
    c.whiteRemaining += HorizontalSum256(white);
    c.lightBlueRemaining += HorizontalSum256(light);
    return i;
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

}  // namespace

ProgressCounts CountProgressPlain(std::span<const uint8_t> rgba, size_t pixelCount) {
    ProgressCounts c;
    CountRange(rgba.data(), 0, std::min(pixelCount, rgba.size() / 4), c);
    return c;
}

ProgressCounts CountProgress(std::span<const uint8_t> rgba, size_t pixelCount) {
    const size_t n = std::min(pixelCount, rgba.size() / 4);
    ProgressCounts c;
    size_t done = 0;
#if SKETCHORY_X86
    // Lane counters are 32-bit: a canvas is far below 2^31 pixels per lane.
    done = HaveAvx2() ? CountAvx2(rgba.data(), n, c) : CountSse2(rgba.data(), n, c);
#endif
    CountRange(rgba.data(), done, n, c);
    return c;
}

}  // namespace Quillby::Sketchory
