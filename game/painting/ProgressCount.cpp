// The progress counts: a plain loop for any tail, SSE2 and AVX2 passes that count four or
// eight pixels per step with lane counters (a comparison result of -1 is subtracted), and an
// AVX-512 pass that counts two comparison masks and two saturated differences.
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

// Sixteen pixels per step. The pass is limited by the number of vector instructions, so
// each count takes as few as possible, and two of them are counted without a mask:
// - the four unpainted colours differ in the low four bits of red (76, 179, 255 and 225
//   end in 0xC, 0x3, 0xF and 0x1), so one table lookup by red gives the only unpainted
//   colour t a lane could be, and x = v ^ t has that nibble's bits from the table alone.
//   The greys and light blue carry a marker there (bit 0 or 2), empty slots bit 1; the
//   unpainted test ignores bits 0 and 2 and alpha, so x & 0x00FFFFFA is zero exactly for
//   the four colours;
// - the table's alpha is 0 for the greys and 0xFF for white and light blue, and each marker
//   raises the table's nibble above the pixel's, so on an unpainted lane v > t is "alpha
//   above 0" for a grey and never for the others;
// - with white's slot 0xFFFFFFFF and a marker on every other, x is 0 only for opaque white:
//   min(x, 1) counts the other pixels;
// - alpha 3..199 is (alpha - 3) below 197: a saturating byte subtract of (v - 3 << 24) from
//   197 << 24 leaves a nonzero alpha byte exactly then (the colour bytes saturate to 0).
// The sums use the library's reduction: a call into the narrower helpers makes GCC 12 copy
// every counter on every step.
__attribute__((target("avx512f,avx512bw,avx512dq"))) size_t CountAvx512(const uint8_t* p, size_t n, ProgressCounts& c) {
    alignas(64) uint32_t colours[16];
    for (uint32_t k = 0; k < 16; ++k) colours[k] = k ^ 2u;
    colours[kGrey76 & 15] = kGrey76 ^ 1u;    // nibble 0xC -> 0xD
    colours[kGrey179 & 15] = kGrey179 ^ 4u;  // 0x3 -> 0x7
    colours[kWhiteRgb & 15] = 0xFFFFFFFFu;
    colours[kLightBlue & 15] = (kLightBlue ^ 4u) | 0xFF000000u;  // 0x1 -> 0x5
    const __m512i table = _mm512_load_si512(colours);
    const __m512i unpaintedBits = _mm512_set1_epi32(0x00FFFFFA), ones = _mm512_set1_epi32(-1),
                  one = _mm512_set1_epi32(1), lightLow = _mm512_set1_epi32(0x03000000),
                  lightSpan = _mm512_set1_epi32(int(0xC5000000u));
    __m512i black = _mm512_setzero_si512(), unpainted = black, notWhite = black, light = black;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i v = _mm512_loadu_si512(p + i * 4);
        const __m512i t = _mm512_permutexvar_epi32(v, table);  // indexed by the low four bits of red
        const __m512i x = _mm512_xor_si512(v, t);
        const __mmask16 isUnpainted = _mm512_testn_epi32_mask(x, unpaintedBits);
        unpainted = _mm512_mask_sub_epi32(unpainted, isUnpainted, unpainted, ones);
        black = _mm512_mask_sub_epi32(black, _mm512_mask_cmpgt_epu32_mask(isUnpainted, v, t), black, ones);
        notWhite = _mm512_add_epi32(notWhite, _mm512_min_epu32(x, one));
        const __m512i inLight = _mm512_subs_epu8(lightSpan, _mm512_sub_epi32(v, lightLow));
        light = _mm512_add_epi32(light, _mm512_min_epu32(inLight, one));
    }
    c.blackRemaining += _mm512_reduce_add_epi32(black);
    c.unpainted += _mm512_reduce_add_epi32(unpainted);
    c.whiteRemaining += int(i) - _mm512_reduce_add_epi32(notWhite);
    c.lightBlueRemaining += _mm512_reduce_add_epi32(light);
    return i;
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

bool HaveAvx512() {
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512dq");
    return have;
}
#endif

}  // namespace

ProgressCounts CountProgressPlain(std::span<const uint8_t> rgba, size_t pixelCount) {
    ProgressCounts c;
    CountRange(rgba.data(), 0, std::min(pixelCount, rgba.size() / 4), c);
    return c;
}

bool ProgressPassRuns(ProgressPass pass) {
    switch (pass) {
        case ProgressPass::Plain: return true;
#if SKETCHORY_X86
        case ProgressPass::Sse2: return true;
        case ProgressPass::Avx2: return HaveAvx2();
        case ProgressPass::Avx512: return HaveAvx512();
#endif
        default: return false;
    }
}

ProgressCounts CountProgressWith(ProgressPass pass, std::span<const uint8_t> rgba, size_t pixelCount) {
    const size_t n = std::min(pixelCount, rgba.size() / 4);
    ProgressCounts c;
    size_t done = 0;
#if SKETCHORY_X86
    // Lane counters are 32-bit: a canvas is far below 2^31 pixels per lane.
    if (ProgressPassRuns(pass)) {
        if (pass == ProgressPass::Avx512) done = CountAvx512(rgba.data(), n, c);
        if (pass == ProgressPass::Avx2) done = CountAvx2(rgba.data(), n, c);
        if (pass == ProgressPass::Sse2) done = CountSse2(rgba.data(), n, c);
    }
#endif
    CountRange(rgba.data(), done, n, c);
    return c;
}

ProgressCounts CountProgress(std::span<const uint8_t> rgba, size_t pixelCount) {
#if SKETCHORY_X86
    const ProgressPass widest = HaveAvx512() ? ProgressPass::Avx512
                                : HaveAvx2() ? ProgressPass::Avx2
                                             : ProgressPass::Sse2;
#else
    const ProgressPass widest = ProgressPass::Plain;
#endif
    return CountProgressWith(widest, rgba, pixelCount);
}

}  // namespace Quillby::Sketchory
