// The per-pixel arithmetic of the software rasteriser, in integers: texel fetch with the
// wrap modes, bilinear weights in 1/256, modulation by the vertex colour and the four
// blend modes, each rounded to the nearest value. Written twice: a plain form and an SSE2
// form (one pixel's four channels in 16-bit lanes) that gives the same bytes; the spans
// use the SSE2 form where the processor has it (every x86-64 does) and the plain one
// elsewhere.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/backends/headless/SoftwareRasterizer.h"

namespace engine::raster {

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline int WrapIndex(int64_t i, int size, TexelSource::Wrap w) {
    if (i >= 0 && i < size) return int(i);
    switch (w) {
        case TexelSource::Wrap::Repeat: {
            int64_t m = i % size;
            return int(m < 0 ? m + size : m);
        }
        case TexelSource::Wrap::Mirror: {
            const int64_t period = 2 * int64_t(size);
            int64_t m = i % period;
            if (m < 0) m += period;
            return int(m < size ? m : period - 1 - m);
        }
        case TexelSource::Wrap::Clamp: break;
    }
    return i < 0 ? 0 : size - 1;
}

// Texel coordinates carry 32 fraction bits; a texel's centre is at an integer value.
constexpr int kTexelFractionBits = 32;

// One axis of a sample: the two texel indices (wrapped) and the weight of the second in 1/256.
struct Tap {
    int32_t i0 = 0, i1 = 0;
    uint32_t w = 0;
};

[[gnu::always_inline]] inline Tap TapOf(int64_t s, int size, TexelSource::Wrap wrap, bool bilinear) {
    Tap t;
    if (!bilinear) {
        // The nearest texel centre: round half up, as the texel boundary belongs to the upper one.
        t.i0 = t.i1 = WrapIndex((s + (int64_t(1) << (kTexelFractionBits - 1))) >> kTexelFractionBits, size, wrap);
        return t;
    }
    const int64_t r = (s + (int64_t(1) << (kTexelFractionBits - 9))) >> (kTexelFractionBits - 8);
    const int64_t i = r >> 8;
    t.w = uint32_t(r & 255);
    if (i >= 0 && i + 1 < size) {
        t.i0 = int32_t(i);
        t.i1 = int32_t(i + 1);
    } else {
        t.i0 = WrapIndex(i, size, wrap);
        t.i1 = WrapIndex(i + 1, size, wrap);
    }
    return t;
}

// A texel as four bytes R, G, B, A in memory order (alpha 255 for RGB textures).
template <int Channels>
inline uint32_t Texel(const uint8_t* p) {
    uint32_t v;
    if constexpr (Channels == 4) {
        std::memcpy(&v, p, 4);
    } else {
        const uint8_t q[4] = {p[0], p[1], p[2], 255};
        std::memcpy(&v, q, 4);
    }
    return v;
}
inline uint32_t AlphaBits(uint32_t texel) {
    uint8_t q[4];
    std::memcpy(q, &texel, 4);
    return q[3];
}

namespace plain {
struct Px {
    uint32_t c[4];
};
inline Px Unpack(uint32_t texel) {
    uint8_t q[4];
    std::memcpy(q, &texel, 4);
    return {{q[0], q[1], q[2], q[3]}};
}
inline Px Colour(const uint8_t c[4]) { return {{c[0], c[1], c[2], c[3]}}; }
inline uint32_t Alpha(const Px& p) { return p.c[3]; }

// Rows first, kept to 15 bits, then columns: a (weight 256 - wx) and b on the lower row,
// c and d on the upper row (weight wy).
inline Px Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    const Px pa = Unpack(a), pb = Unpack(b), pc = Unpack(c), pd = Unpack(d);
    const uint32_t ix = 256 - wx, iy = 256 - wy;
    Px out;
    for (int k = 0; k < 4; ++k) {
        const uint32_t left = (pa.c[k] * iy + pc.c[k] * wy + 1) >> 1, right = (pb.c[k] * iy + pd.c[k] * wy + 1) >> 1;
        out.c[k] = (left * ix + right * wx + 16384) >> 15;
    }
    return out;
}
inline Px Modulate(const Px& t, const Px& colour) {
    Px out;
    for (int k = 0; k < 4; ++k) out.c[k] = Div255(t.c[k] * colour.c[k]);
    return out;
}

// Writes source s over the destination pixel d by the blend mode.
template <BlendMode Mode>
inline void Blend(uint8_t* d, const Px& s) {
    const uint32_t a = s.c[3], ia = 255 - a;
    if constexpr (Mode == BlendMode::Opaque) {
        for (int k = 0; k < 4; ++k) d[k] = uint8_t(s.c[k]);
    } else if constexpr (Mode == BlendMode::Alpha) {
        if (a == 0) return;  // leaves the pixel exactly as it was
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(Div255(s.c[k] * a + d[k] * ia));
        d[3] = uint8_t(a + Div255(d[3] * ia));
    } else if constexpr (Mode == BlendMode::Premultiplied) {
        for (int k = 0; k < 4; ++k) d[k] = uint8_t(std::min<uint32_t>(255, s.c[k] + Div255(d[k] * ia)));
    } else {
        if (a == 0) return;
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::min<uint32_t>(255, d[k] + Div255(s.c[k] * a)));
    }
}
}  // namespace plain

#if defined(__SSE2__)
namespace sse2 {
using Px = __m128i;  // lanes 0..3: R, G, B, A as 16-bit values 0..255
inline Px Unpack(uint32_t texel) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texel)), _mm_setzero_si128()); }
inline Px Colour(const uint8_t c[4]) {
    uint32_t v;
    std::memcpy(&v, c, 4);
    return Unpack(v);
}
inline uint32_t Alpha(Px p) { return uint32_t(_mm_extract_epi16(p, 3)); }
inline __m128i Div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline Px Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    const __m128i z = _mm_setzero_si128();
    const __m128i lower = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b))), z);
    const __m128i upper = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(c)), _mm_cvtsi32_si128(int(d))), z);
    __m128i rows = _mm_add_epi16(_mm_mullo_epi16(lower, _mm_set1_epi16(short(256 - wy))),
                                 _mm_mullo_epi16(upper, _mm_set1_epi16(short(wy))));  // at most 65280
    rows = _mm_srli_epi16(_mm_add_epi16(rows, _mm_set1_epi16(1)), 1);
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_unpackhi_epi64(rows, rows));  // left, right per channel
    __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32(int((wx << 16) | (256 - wx))));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(16384)), 15);
    return _mm_packs_epi32(sum, z);
}
inline Px Modulate(Px t, Px colour) { return Div255(_mm_mullo_epi16(t, colour)); }

template <BlendMode Mode>
inline void Blend(uint8_t* d, Px s) {
    auto store = [d](__m128i v) {
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
        std::memcpy(d, &packed, 4);
    };
    if constexpr (Mode == BlendMode::Opaque) {
        store(s);
        return;
    } else {
        const int a = _mm_extract_epi16(s, 3);
        if (Mode != BlendMode::Premultiplied && a == 0) return;
        if (Mode == BlendMode::Alpha && a == 255) return store(s);
        int dv;
        std::memcpy(&dv, d, 4);
        const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(dv), _mm_setzero_si128());
        const __m128i inverse = _mm_set1_epi16(short(255 - a));
        if constexpr (Mode == BlendMode::Alpha) {
            // Alpha takes s_a * 255 / 255 = s_a, the same as s_a + dst_a (1 - s_a).
            const __m128i weight = _mm_set_epi16(0, 0, 0, 0, 255, short(a), short(a), short(a));
            store(Div255(_mm_add_epi16(_mm_mullo_epi16(s, weight), _mm_mullo_epi16(dst, inverse))));
        } else if constexpr (Mode == BlendMode::Premultiplied) {
            store(_mm_add_epi16(s, Div255(_mm_mullo_epi16(dst, inverse))));  // packing saturates at 255
        } else {
            const __m128i rgb = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
            store(_mm_add_epi16(dst, _mm_and_si128(rgb, Div255(_mm_mullo_epi16(s, _mm_set1_epi16(short(a)))))));
        }
    }
}

// Two pixels at once: lanes 0..3 the first, 4..7 the second, each as Blend would write it.
template <BlendMode Mode>
inline void Blend2(uint8_t* d, __m128i s) {
    auto store = [d](__m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v)); };
    if constexpr (Mode == BlendMode::Opaque) {
        store(s);
    } else {
        const int a0 = _mm_extract_epi16(s, 3), a1 = _mm_extract_epi16(s, 7);
        if (Mode != BlendMode::Premultiplied && (a0 | a1) == 0) return;
        if (Mode == BlendMode::Alpha && (a0 & a1) == 255) return store(s);
        const __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), _mm_setzero_si128());
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        const __m128i rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        if constexpr (Mode == BlendMode::Alpha) {
            const __m128i weight = _mm_or_si128(_mm_and_si128(rgb, alpha), _mm_andnot_si128(rgb, _mm_set1_epi16(255)));
            store(Div255(_mm_add_epi16(_mm_mullo_epi16(s, weight), _mm_mullo_epi16(dst, inverse))));
        } else if constexpr (Mode == BlendMode::Premultiplied) {
            store(_mm_add_epi16(s, Div255(_mm_mullo_epi16(dst, inverse))));
        } else {
            store(_mm_add_epi16(dst, _mm_and_si128(rgb, Div255(_mm_mullo_epi16(s, alpha)))));
        }
    }
}
}  // namespace sse2
namespace px = sse2;
#else
namespace px = plain;
#endif

}  // namespace engine::raster
