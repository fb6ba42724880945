// Axis tables and the two passes of the fixed-point bilinear scale. The SSE2 passes do the
// same integer arithmetic as the plain ones (multiply-add of 16-bit pairs, add, arithmetic
// shift), so both give the same bytes; the plain ones are the reference and the fallback.
#include "engine/gfx/detail/ScaleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#endif

namespace engine::detail {

// Scales RGBA8 rows in two steps through 16-bit intermediates. BuildScaleAxis gives each output
// position two source indices and the second one's weight; a horizontal pass blends columns into
// values scaled by 128, and a vertical pass blends two such rows back into bytes.
// PackColumnWeights and HorizontalPlan recast the column axis for the vector code, so they must be
// built from the same axis that the pass receives. Wide vertical passes hand their remainder to
// the next narrower one, and horizontal leftovers go through BlendColumn.
ScaleAxis BuildScaleAxis(int n, int m, TextureWrapMode wrap, FilterMode filter, int bits) {
    ScaleAxis axis;
    axis.index0.resize(m);
    axis.index1.resize(m);
    axis.weight.resize(m);
    const int one = 1 << bits;
    for (int i = 0; i < m; ++i) {
        // Samples at the centre of the output pixel. Going from 4 texels to 2, the first has u =
        // 0.25 and s = 0.5, an even blend of texels 0 and 1.
        const double u = (i + 0.5) / m;
        if (filter == FilterMode::Point) {
            // Nearest texel to u * n - 0.5 is floor(u * n).
            const int t = static_cast<int>(std::floor(u * n));
            // Equal indices with weight zero let the blending passes treat Point like any other
            // filter.
            axis.index0[i] = axis.index1[i] = WrapTexelIndex(t, n, wrap);
            axis.weight[i] = 0;
            continue;
        }
        const double s = u * n - 0.5;
        // s can be negative at the left edge: from 2 texels to 4, the first is -0.25, so floor
        // gives t = -1 and the second tap gets weight 0.75. A cast alone would round toward zero.
        int t = static_cast<int>(std::floor(s));
        int w = static_cast<int>(std::lround((s - t) * one));
        // A fraction just below 1 can round up to `one`; moving to the next texel keeps weights in
        // 0 to one - 1.
        if (w == one) ++t, w = 0;
        // The two taps are wrapped separately, since either one may fall outside the source.
        axis.index0[i] = WrapTexelIndex(t, n, wrap);
        axis.index1[i] = WrapTexelIndex(t + 1, n, wrap);
        axis.weight[i] = w;
    }
    return axis;
}

// Puts the first tap's weight in the low half and the second's in the high half, the pair order
// the multiply-add expects. With one = 2048, weight 512 packs as 1536 | 512 << 16. The axis must
// have been built with kHorizontalBits.
std::vector<int32_t> PackColumnWeights(const ScaleAxis& columns) {
    std::vector<int32_t> packed(columns.weight.size());
    const int one = 1 << kHorizontalBits;
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = static_cast<int32_t>(static_cast<uint32_t>(one - columns.weight[i]) |
                                         (static_cast<uint32_t>(columns.weight[i]) << 16));
    return packed;
}

namespace {
constexpr int kHorizontalRound = 1 << 3, kHorizontalShift = 4;  // 11-bit blend -> value x 128
// One shift removes both the factor 128 and the scale of the vertical weight, so rounding to bytes
// happens once. Two equal rows of 32640 come back as 255.
constexpr int kVerticalShift = 7 + kVerticalBits, kVerticalRound = 1 << (kVerticalShift - 1);
}  // namespace

namespace {
// Computes one output pixel, all four channels alike. The vector passes use it for what does not
// fill a register, so it must round exactly as they do. The largest result is 255 * 128 = 32640,
// which fits int16_t.
inline void BlendColumn(const uint8_t* row, const ScaleAxis& c, int x, int16_t* out) {
    const uint8_t* a = row + 4 * c.index0[x];
    const uint8_t* b = row + 4 * c.index1[x];
    const int w1 = c.weight[x], w0 = (1 << kHorizontalBits) - w1;
    for (int k = 0; k < 4; ++k)
        out[4 * x + k] = static_cast<int16_t>((a[k] * w0 + b[k] * w1 + kHorizontalRound) >> kHorizontalShift);
}
}  // namespace

// The unnamed argument is the packed weights; it is unused here and keeps the signature equal to
// that of the SSE2 pass.
void HorizontalPassPlain(const uint8_t* row, const ScaleAxis& c, const int32_t*, int width, int16_t* out) {
    for (int x = 0; x < width; ++x) BlendColumn(row, c, x, out);
}

// `count` is in channel values, four per pixel, and w1 is the weight of r1 in units of 1 / (1 <<
// kVerticalBits).
void VerticalPassPlain(const int16_t* r0, const int16_t* r1, int w1, uint8_t* out, int count) {
    const int w0 = (1 << kVerticalBits) - w1;
    for (int i = 0; i < count; ++i) {
        const int v = (r0[i] * w0 + r1[i] * w1 + kVerticalRound) >> kVerticalShift;
        out[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
}

#if defined(__SSE2__)

namespace {
// Reads exactly four bytes at any alignment, so the last pixel of a row can be loaded without
// touching what follows it.
inline __m128i LoadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
}  // namespace

void HorizontalPassSse2(const uint8_t* row, const ScaleAxis& c, const int32_t* packed, int width, int16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(kHorizontalRound);
    const int32_t* i0 = c.index0.data();
    const int32_t* i1 = c.index1.data();
    int x = 0;
    // Two pixels make eight 16-bit results, one full register.
    for (; x + 2 <= width; x += 2) {
        // Interleave each pixel's two taps channel by channel (r0 r1 g0 g1 ...) so that one
        // multiply-add per pixel gives all four blended channels.
        const __m128i pa = _mm_unpacklo_epi8(LoadPixel(row + 4 * i0[x]), LoadPixel(row + 4 * i1[x]));
        const __m128i pb = _mm_unpacklo_epi8(LoadPixel(row + 4 * i0[x + 1]), LoadPixel(row + 4 * i1[x + 1]));
        __m128i ra = _mm_madd_epi16(_mm_unpacklo_epi8(pa, zero), _mm_set1_epi32(packed[x]));
        __m128i rb = _mm_madd_epi16(_mm_unpacklo_epi8(pb, zero), _mm_set1_epi32(packed[x + 1]));
        ra = _mm_srai_epi32(_mm_add_epi32(ra, round), kHorizontalShift);
        rb = _mm_srai_epi32(_mm_add_epi32(rb, round), kHorizontalShift);
        // The pack saturates, but blended values stay within 0 to 32640, so it only narrows.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(ra, rb));
    }
    if (x < width) BlendColumn(row, c, x, out);
}

void VerticalPassSse2(const int16_t* r0, const int16_t* r1, int w1, uint8_t* out, int count) {
    // Both weights share one 32-bit lane, r0's in the low half, to match the interleaving of r0
    // and r1 in blend8.
    const __m128i w = _mm_set1_epi32(static_cast<int32_t>(
        static_cast<uint32_t>((1 << kVerticalBits) - w1) | (static_cast<uint32_t>(w1) << 16)));
    const __m128i round = _mm_set1_epi32(kVerticalRound);
    auto blend8 = [&](const int16_t* a, const int16_t* b) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(va, vb), w);
        __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(va, vb), w);
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round), kVerticalShift);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round), kVerticalShift);
        // The unpacks split the values into 0 to 3 and 4 to 7; packing low before high restores
        // their order.
        return _mm_packs_epi32(lo, hi);
    };
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // The unsigned pack clamps to 0 to 255, as std::clamp does in the plain pass.
        const __m128i bytes = _mm_packus_epi16(blend8(r0 + i, r1 + i), blend8(r0 + i + 8, r1 + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    if (i < count) VerticalPassPlain(r0 + i, r1 + i, w1, out + i, count - i);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
// The target attribute allows AVX2 instructions in this function alone, so it may run only after
// the processor has been checked.
__attribute__((target("avx2"))) __m256i Blend16Avx2(const int16_t* a, const int16_t* b, __m256i w, __m256i round) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(va, vb), w);
    __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(va, vb), w);
    lo = _mm256_srai_epi32(_mm256_add_epi32(lo, round), kVerticalShift);
    hi = _mm256_srai_epi32(_mm256_add_epi32(hi, round), kVerticalShift);
    return _mm256_packs_epi32(lo, hi);  // in-lane unpack then pack: order kept
}

__attribute__((target("avx2"))) void VerticalPassAvx2(const int16_t* r0, const int16_t* r1, int w1, uint8_t* out,
                                                      int count) {
    const __m256i w = _mm256_set1_epi32(static_cast<int32_t>(
        static_cast<uint32_t>((1 << kVerticalBits) - w1) | (static_cast<uint32_t>(w1) << 16)));
    const __m256i round = _mm256_set1_epi32(kVerticalRound);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        // packus works per 128-bit lane: lanes come out as a0 b0 a1 b1; put them back in order.
        const __m256i bytes = _mm256_packus_epi16(Blend16Avx2(r0 + i, r1 + i, w, round),
                                                  Blend16Avx2(r0 + i + 16, r1 + i + 16, w, round));
        // 0xD8 selects the 64-bit groups 0, 2, 1, 3, which swaps the middle two.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(bytes, 0xD8));
    }
    // The remainder shrinks step by step: of 100 values, the AVX-512 pass does 64, this one 32,
    // and the last 4 pass through the SSE2 function to the plain loop.
    if (i < count) VerticalPassSse2(r0 + i, r1 + i, w1, out + i, count - i);
}

__attribute__((target("avx512f,avx512bw"))) __m512i Blend32Avx512(const int16_t* a, const int16_t* b, __m512i w,
                                                                     __m512i round) {
    const __m512i va = _mm512_loadu_si512(a), vb = _mm512_loadu_si512(b);
    __m512i lo = _mm512_madd_epi16(_mm512_unpacklo_epi16(va, vb), w);
    __m512i hi = _mm512_madd_epi16(_mm512_unpackhi_epi16(va, vb), w);
    lo = _mm512_srai_epi32(_mm512_add_epi32(lo, round), kVerticalShift);
    hi = _mm512_srai_epi32(_mm512_add_epi32(hi, round), kVerticalShift);
    return _mm512_packs_epi32(lo, hi);
}

__attribute__((target("avx512f,avx512bw"))) void VerticalPassAvx512(const int16_t* r0, const int16_t* r1, int w1,
                                                                    uint8_t* out, int count) {
    const __m512i w = _mm512_set1_epi32(static_cast<int32_t>(
        static_cast<uint32_t>((1 << kVerticalBits) - w1) | (static_cast<uint32_t>(w1) << 16)));
    const __m512i round = _mm512_set1_epi32(kVerticalRound);
    // packus leaves the eight-byte groups of its two operands alternating: a0 b0 a1 b1 ...
    const __m512i order = _mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0);
    int i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i bytes = _mm512_packus_epi16(Blend32Avx512(r0 + i, r1 + i, w, round),
                                                  Blend32Avx512(r0 + i + 32, r1 + i + 32, w, round));
        _mm512_storeu_si512(out + i, _mm512_permutexvar_epi64(order, bytes));
    }
    if (i < count) VerticalPassAvx2(r0 + i, r1 + i, w1, out + i, count - i);
}
}  // namespace

// Precomputes one step for each 16 output pixels: s[0] is the first source pixel to load, s[1] to
// s[16] and s[17] to s[32] place the two taps within that load, and s[33] on holds four registers
// of weights.
HorizontalPlan::HorizontalPlan(const ScaleAxis& c, const std::vector<int32_t>& packed, int sourceWidth) {
    // A step loads 16 source pixels at once, so a narrower row cannot have any.
    if (!(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) || sourceWidth < 16) return;
    const int groups = static_cast<int>(c.index0.size()) / 16;
    // A start of -1 marks a group for BlendColumn; it is replaced only when all taps of the group
    // fit one load.
    steps.assign(size_t(groups) * kStepInts, -1);
    for (int g = 0; g < groups; ++g) {
        int32_t* s = steps.data() + size_t(g) * kStepInts;
        const int x0 = 16 * g;
        int lo = c.index0[x0], hi = lo;
        // Wrapping can put indices out of order, so all 32 taps are scanned instead of just the
        // first and last.
        for (int j = 0; j < 16; ++j)
            for (int t : {c.index0[x0 + j], c.index1[x0 + j]}) lo = std::min(lo, t), hi = std::max(hi, t);
        // Pulls the load back so that it ends inside the row: with 20 source pixels and lo = 10,
        // it starts at 4 and covers 4 to 19.
        const int start = std::min(lo, sourceWidth - 16);
        // Halving a wide image spreads 16 outputs over 32 source pixels, so such groups stay
        // plain; so does a group whose taps wrap from one end of a wide row to the other.
        if (hi - start >= 16) continue;  // taps too far apart: plain
        s[0] = start;
        for (int j = 0; j < 16; ++j) {
            s[1 + j] = c.index0[x0 + j] - start;
            s[17 + j] = c.index1[x0 + j] - start;
            // Lane L, dword k: the weights of pixel 4L + q, for every channel k.
            for (int q = 0; q < 4; ++q) s[33 + 16 * q + j] = packed[size_t(x0 + 4 * (j / 4) + q)];
        }
    }
}

namespace {
// One pixel's four channels per 32-bit lane: tap bytes interleaved with zero, times the weights.
__attribute__((target("avx512f,avx512bw"))) inline __m512i HorizontalBlend16(__m512i taps, const int32_t* weights,
                                                                             __m512i round) {
    const __m512i sum = _mm512_madd_epi16(taps, _mm512_loadu_si512(weights));
    return _mm512_srai_epi32(_mm512_add_epi32(sum, round), kHorizontalShift);
}

__attribute__((target("avx512f,avx512bw"))) void RunHorizontalPlan(const uint8_t* row, const int32_t* step,
                                                                   size_t stepInts, int groups, int16_t* out,
                                                                   const ScaleAxis& c) {
    const __m512i zero = _mm512_setzero_si512(), round = _mm512_set1_epi32(kHorizontalRound);
    // packs leaves lanes as (pixels 0 1 | 4 5 | 8 9 | 12 13) and (2 3 | 6 7 | 10 11 | 14 15).
    const __m512i first = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0), second = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
    for (int g = 0; g < groups; ++g, step += stepInts) {
        const int x0 = 16 * g;
        if (step[0] < 0) {
            for (int x = x0; x < x0 + 16; ++x) BlendColumn(row, c, x, out);
            continue;
        }
        // The constructor chose the start so that these 64 bytes lie inside a row of its
        // sourceWidth; a shorter row here would be read past its end.
        const __m512i pixels = _mm512_loadu_si512(row + 4 * step[0]);
        // Picks the first tap of all 16 outputs out of the loaded pixels, in output order; the
        // next line does the same for the second.
        const __m512i p0 = _mm512_permutexvar_epi32(_mm512_loadu_si512(step + 1), pixels);
        const __m512i p1 = _mm512_permutexvar_epi32(_mm512_loadu_si512(step + 17), pixels);
        // Pairs the two taps byte by byte; `lo` holds pixels 0 and 1 of each lane and `hi` pixels
        // 2 and 3.
        const __m512i lo = _mm512_unpacklo_epi8(p0, p1), hi = _mm512_unpackhi_epi8(p0, p1);
        const int32_t* w = step + 33;
        // The weight offsets 0, 16, 32 and 48 follow the q order set by the constructor, so the
        // order of these four blends cannot change on its own.
        const __m512i a = _mm512_packs_epi32(HorizontalBlend16(_mm512_unpacklo_epi8(lo, zero), w, round),
                                             HorizontalBlend16(_mm512_unpackhi_epi8(lo, zero), w + 16, round));
        const __m512i b = _mm512_packs_epi32(HorizontalBlend16(_mm512_unpacklo_epi8(hi, zero), w + 32, round),
                                             HorizontalBlend16(_mm512_unpackhi_epi8(hi, zero), w + 48, round));
        _mm512_storeu_si512(out + 4 * x0, _mm512_permutex2var_epi64(a, first, b));
        _mm512_storeu_si512(out + 4 * x0 + 32, _mm512_permutex2var_epi64(a, second, b));
    }
}
}  // namespace

void HorizontalPlan::Run(const uint8_t* row, const ScaleAxis& c, int width, int16_t* out) const {
    // Limited by the plan and by `width`, so a narrower output never gets a full group written
    // past its end.
    const int groups = std::min(static_cast<int>(steps.size() / kStepInts), width / 16);
    RunHorizontalPlan(row, steps.data(), kStepInts, groups, out, c);
    for (int x = 16 * groups; x < width; ++x) BlendColumn(row, c, x, out);
}

// Null means the processor lacks the instructions, and the caller must then use another pass.
VerticalPass VerticalPassAvx2IfAvailable() { return __builtin_cpu_supports("avx2") ? VerticalPassAvx2 : nullptr; }
VerticalPass VerticalPassAvx512IfAvailable() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? VerticalPassAvx512 : nullptr;
}
#else
VerticalPass VerticalPassAvx2IfAvailable() { return nullptr; }
VerticalPass VerticalPassAvx512IfAvailable() { return nullptr; }
#endif

#endif

#if !(defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__))
HorizontalPlan::HorizontalPlan(const ScaleAxis&, const std::vector<int32_t>&, int) {}
// Without the AVX-512 code there are no steps to follow; the plain pass ignores the packed
// weights, so null is enough.
void HorizontalPlan::Run(const uint8_t* row, const ScaleAxis& c, int width, int16_t* out) const {
    HorizontalPassPlain(row, c, nullptr, width, out);
}
#endif

}  // namespace engine::detail
