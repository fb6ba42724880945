// PNG row unfiltering and widening to RGBA8. Sub, Average and Paeth carry a dependency on
// the pixel to the left; for 4-byte pixels (RGBA, the common case) SSE2 handles a whole
// pixel per step, other layouts go byte by byte. Up is vectorised for every layout.
#include "engine/gfx/detail/PngRows.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace {

// Compares distances from p = a + b - c without forming p, since |p - a| reduces to |b - c| and |p
// - b| to |a - c|. Ties go to a, then b, an order Paeth4Sse2 has to share. With a = 100, b = 110,
// c = 104 the distances are 6, 4 and 2, so c is picked.
inline uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

#if defined(__SSE2__)

// The memcpy permits any alignment; the upper 12 bytes of the register become zero.
inline __m128i Load4(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void Store4(uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

// Each byte depends only on the byte above it, so the pixel size does not matter and 16 bytes go
// at once. Additions wrap modulo 256, as the filter requires.
void UpSse2(const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
    }
    for (; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
}

// Bytes-per-pixel 4: one pixel per step, the left neighbour kept in a register.
void Sub4Sse2(const uint8_t* in, uint8_t* out, size_t n) {
    // PNG counts the pixel left of the row as zero, so starting from zero lets the first pixel
    // take the same step as the others.
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i + 4 <= n; i += 4) {
        a = _mm_add_epi8(a, Load4(in + i));
        Store4(out + i, a);
    }
}

void Average4Sse2(const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t n) {
    // The low bit of a ^ b is set exactly when a + b is odd, the one case where the two roundings
    // differ. For 5 and 8, avg_epu8 gives 7 and subtracting that bit gives 6, which is 13 >> 1.
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const __m128i b = Load4(prior + i);
        // avg_epu8 rounds up; PNG's average rounds down.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(Load4(in + i), mean);
        Store4(out + i, a);
    }
}

// SSE2 has no 16-bit absolute value, so the larger of v and -v stands in for it.
inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

void Paeth4Sse2(const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // left and upper-left, as 16-bit lanes
    for (size_t i = 0; i + 4 <= n; i += 4) {
        // Widened to 16 bits because the differences span -255..255 and their sum -510..510,
        // neither of which fits a byte.
        const __m128i b = _mm_unpacklo_epi8(Load4(prior + i), zero);
        const __m128i pa = Abs16(_mm_sub_epi16(b, c));  // |p - a| with p = a + b - c
        const __m128i pb = Abs16(_mm_sub_epi16(a, c));  // |p - b|
        const __m128i pc = Abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
        const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        // The masks exclude each other in the order a, b, c, so ties resolve as in the scalar
        // Paeth.
        const __m128i pickA = _mm_cmpeq_epi16(least, pa);
        const __m128i pickB = _mm_andnot_si128(pickA, _mm_cmpeq_epi16(least, pb));
        const __m128i pickC = _mm_andnot_si128(_mm_or_si128(pickA, pickB), _mm_set1_epi16(-1));
        const __m128i pred = _mm_or_si128(_mm_or_si128(_mm_and_si128(pickA, a), _mm_and_si128(pickB, b)),
                                          _mm_and_si128(pickC, c));
        const __m128i x = _mm_unpacklo_epi8(Load4(in + i), zero);
        // The mask provides the wrap modulo 256. For 200 + 100 it leaves 44, where the saturating
        // pack below would otherwise store 255.
        a = _mm_and_si128(_mm_add_epi16(x, pred), _mm_set1_epi16(0xff));
        // The pixel above this one is the upper-left of the next, so c may move on only after the
        // prediction has used it.
        c = b;
        Store4(out + i, _mm_packus_epi16(a, a));
    }
}

#endif

}  // namespace

// Rows must be undone from the top down, as prior has to be finished output. Filters 2, 3 and 4
// read prior, so it cannot be null for them. Within a row the work runs left to right, which is
// what makes in == out possible.
bool UnfilterPngRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t n, int bpp) {
    // Bytes in the first pixel have no left neighbour. The cap at n keeps the lead loops inside a
    // row shorter than one pixel.
    const size_t lead = static_cast<size_t>(bpp) < n ? static_cast<size_t>(bpp) : n;
#if defined(__SSE2__)
    // The comma expression runs the void helper and then returns true. With SSE2 these lines take
    // Up for every layout and the other predictors for 4-byte pixels; the rest falls through to
    // the switch.
    if (filter == 2) return UpSse2(in, out, prior, n), true;
    if (bpp == 4 && filter == 1) return Sub4Sse2(in, out, n), true;
    if (bpp == 4 && filter == 3) return Average4Sse2(in, out, prior, n), true;
    if (bpp == 4 && filter == 4) return Paeth4Sse2(in, out, prior, n), true;
#endif
    switch (filter) {
        case 0:
            // memcpy must not be given overlapping buffers, and in place there is nothing to do.
            if (out != in) std::memcpy(out, in, n);
            return true;
        case 1:
            for (size_t i = 0; i < lead; ++i) out[i] = in[i];
            // The left neighbour comes from out, not in, because the filter was defined on
            // unfiltered bytes.
            for (size_t i = lead; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(in[i] + (prior[i] >> 1));
            // The sum is formed as an int, so its ninth bit survives: 200 and 100 average to 150.
            for (size_t i = lead; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + prior[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);  // Paeth(0, b, 0) = b
            for (size_t i = lead; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + Paeth(out[i - bpp], prior[i], prior[i - bpp]));
            return true;
        default:
            return false;
    }
}

// The output needs 4 * width bytes apart from the input. Narrow pixels grow as they are written,
// so widening in place would overwrite samples not yet read.
void WidenPngRowToRgba(const PngRowFormat& f, const uint8_t* in, uint8_t* out, size_t width) {
    switch (f.colorType) {
        case 0:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t g = in[x];
                out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = g;
                // The key is 16 bits wide and compared whole, so a key above 255 matches no 8-bit
                // sample.
                out[4 * x + 3] = (f.hasKey && g == f.keyR) ? 0 : 255;
            }
            break;
        case 2:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
                out[4 * x + 0] = r;
                out[4 * x + 1] = g;
                out[4 * x + 2] = b;
                out[4 * x + 3] = (f.hasKey && r == f.keyR && g == f.keyG && b == f.keyB) ? 0 : 255;
            }
            break;
        case 3:
            // A byte index can reach all 256 entries, so the palette must be non-null and full
            // length. Copying the entry's bytes keeps r, g, b, a order on either endianness.
            for (size_t x = 0; x < width; ++x) std::memcpy(out + 4 * x, &f.palette[in[x]], 4);
            break;
        case 4:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t g = in[2 * x];
                out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = g;
                out[4 * x + 3] = in[2 * x + 1];
            }
            break;
        default:
            std::memcpy(out, in, width * 4);
            break;
    }
}

}  // namespace engine::detail
