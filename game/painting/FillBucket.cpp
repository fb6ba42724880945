// Paint-bucket passes and the gradient they shade with. One row loop serves both passes;
// they differ only in where a row's gradient bytes come from: the resampled S x S image, or
// a sampler that runs the scaled copy's own passes over just the texels a run needs.
#include "game/painting/FillBucket.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#define SKETCHORY_AVX2_BUCKET 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/gfx/ScaledCopy.h"
#include "engine/gfx/detail/ScaleKernels.h"
#include "game/painting/FillRuns.h"

namespace Quillby::Sketchory {

using engine::Color32;

int GradientSide(int texWidth, int texHeight) {
    if (texWidth <= 0 || texHeight <= 0) return 0;
    // floor(2 sqrt(n)) = floor(sqrt(4n)), as an exact integer root: a float root rounds up
    // for some canvases past 2048 x 2048 (2049 x 2048 would give 4097).
    const long long four = 4LL * texWidth * texHeight;
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(four)));
    while (s * s > four) --s;
    while ((s + 1) * (s + 1) <= four) ++s;
    return static_cast<int>(s);
}

engine::Texture ReadGradientTexture(const engine::Texture& source, int targetX, int targetY) {
    return engine::ScaledCopy(source, targetX, targetY, engine::TextureWrapMode::Mirror, engine::FilterMode::Bilinear);
}

namespace {

inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The word whose bytes in memory are b0, b1, b2, b3. Built with shifts, not through memory:
// writing bytes and reading them back as a word stalls store forwarding on every pixel.
constexpr uint32_t Pack(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
    if constexpr (std::endian::native == std::endian::little)
        return b0 | b1 << 8 | b2 << 16 | b3 << 24;
    else
        return b3 | b2 << 8 | b1 << 16 | b0 << 24;
}

#if SKETCHORY_AVX2_BUCKET
bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

bool HaveAvx512() {
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return have;
}

// Sixteen pixels per step, the same bytes as Blend::Pixel, without the table: a gather costs
// more here than working the paint's share out. With m = 255 - alpha, each channel's share
// floor(m * K / 65025) (K = paint.C * paint.a, or 255 * paint.a for alpha) is
// (m * ceil(K * 2^24 / 65025)) >> 24 exactly for every m <= 255 and K <= 65025: the rounded-up
// factor is off by less than 2^-24, so the product is off by less than 1/65025, less than
// the distance from any true quotient to the next integer. Alpha adds its own value; alpha 0
// and 1 take the plain paint word.
// The gradient's share: each pixel's alpha spread over its r, g, b bytes by one byte shuffle,
// one 16-bit multiply per channel, and x / 255 as ((x + 1) * 257) >> 16 (exact for
// x <= 65025). Unpacking and packing work within 128-bit lanes, so pixels come back in order.
struct BlendFactors {
    uint32_t factor[4];  // r, g, b, alpha
    uint32_t opaquePaint;  // paint r, g, b with alpha 255
};

BlendFactors FactorsFor(Color32 paint) {
    const uint64_t k[4] = {uint64_t(paint.r) * paint.a, uint64_t(paint.g) * paint.a, uint64_t(paint.b) * paint.a,
                           uint64_t(255) * paint.a};
    BlendFactors f{};
    for (int c = 0; c < 4; ++c) f.factor[c] = uint32_t(((k[c] << 24) + 65024) / 65025);
    f.opaquePaint = Pack(paint.r, paint.g, paint.b, 255);
    return f;
}

__attribute__((target("avx512f,avx512bw"))) int BlendRunAvx512(const BlendFactors& f, const uint8_t* g, uint8_t* pix,
                                                               uint8_t* save, int n) {
    const __m512i spread = _mm512_broadcast_i32x4(_mm_set_epi32(int(0x800F0F0Fu), int(0x800B0B0Bu),
                                                                int(0x80070707u), int(0x80030303u)));
    const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi16(1), by257 = _mm512_set1_epi16(257);
    const __m512i fr = _mm512_set1_epi32(int(f.factor[0])), fg = _mm512_set1_epi32(int(f.factor[1])),
                  fb = _mm512_set1_epi32(int(f.factor[2])), fa = _mm512_set1_epi32(int(f.factor[3]));
    const __m512i byte1 = _mm512_set1_epi32(0x0000FF00), byte2 = _mm512_set1_epi32(0x00FF0000),
                  byte3 = _mm512_set1_epi32(int(0xFF000000u)), opaque = _mm512_set1_epi32(int(f.opaquePaint)),
                  alphaTwo = _mm512_set1_epi32(0x02000000);
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i v = _mm512_loadu_si512(g + 4 * k);
        const __m512i spreadAlpha = _mm512_shuffle_epi8(v, spread);
        const __m512i lo = _mm512_mullo_epi16(_mm512_unpacklo_epi8(v, zero), _mm512_unpacklo_epi8(spreadAlpha, zero));
        const __m512i hi = _mm512_mullo_epi16(_mm512_unpackhi_epi8(v, zero), _mm512_unpackhi_epi8(spreadAlpha, zero));
        const __m512i gradient = _mm512_packus_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(lo, one), by257),
                                                     _mm512_mulhi_epu16(_mm512_add_epi16(hi, one), by257));
        // (x & mask) | y is ternary-logic 0xEA; the four channel bytes never overlap.
        const __m512i m = _mm512_srli_epi32(_mm512_andnot_si512(v, byte3), 24);
        __m512i paint = _mm512_srli_epi32(_mm512_mullo_epi32(m, fr), 24);
        paint = _mm512_ternarylogic_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(m, fg), 16), byte1, paint, 0xEA);
        paint = _mm512_ternarylogic_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(m, fb), 8), byte2, paint, 0xEA);
        paint = _mm512_ternarylogic_epi32(_mm512_mullo_epi32(m, fa), byte3, paint, 0xEA);
        paint = _mm512_add_epi32(paint, _mm512_and_si512(v, byte3));
        __m512i out = _mm512_add_epi8(paint, gradient);
        out = _mm512_mask_mov_epi32(out, _mm512_cmplt_epu32_mask(v, alphaTwo), opaque);
        _mm512_storeu_si512(pix + 4 * k, out);
        _mm512_storeu_si512(save + 4 * k, out);
    }
    return k;
}

// Blend::Run's four-pixel step widened to eight (the same lane arithmetic, so the same
// bytes), with the paint's share gathered from the table by alpha; from pixel k on, returns
// pixels done.
// The gradient's share of two pixels per 128-bit lane, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i GradientShareAvx2(__m256i px) {
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i rgb = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, 0xFF), 0xFF);
    a = _mm256_and_si256(a, _mm256_cmpgt_epi16(a, one));  // alpha 0 and 1 take no gradient colour
    const __m256i x = _mm256_mullo_epi16(_mm256_and_si256(px, rgb), a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) int BlendRunAvx2(const uint32_t* base, const uint8_t* g, uint8_t* pix, uint8_t* save,
                                                 int n, int k) {
    const __m256i zero = _mm256_setzero_si256();
    for (; k + 8 <= n; k += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + 4 * k));
        // Unpacking and packing both work within 128-bit lanes, so the pixels come back in order.
        const __m256i gradient =
            _mm256_packus_epi16(GradientShareAvx2(_mm256_unpacklo_epi8(v, zero)),
                                GradientShareAvx2(_mm256_unpackhi_epi8(v, zero)));
        const __m256i paint =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), _mm256_srli_epi32(v, 24), 4);
        const __m256i out = _mm256_add_epi8(paint, gradient);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pix + 4 * k), out);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(save + 4 * k), out);
    }
    return k;
}
#endif

// Per gradient alpha a, the part of the blend that depends on the paint colour only:
// rgb (255 - a) * paint.C * paint.a / 65025 and alpha a + (255 - a) * paint.a / 255; for
// a < 2 the finished pixel (paint rgb, alpha 255). Adding the gradient's share a * g.C / 255
// never carries between bytes: the two shares of a channel sum to at most 255.
struct Blend {
    explicit Blend(Color32 paint) {
        const int pc[3]{paint.r, paint.g, paint.b};
        for (int a = 0; a < 256; ++a) {
            uint32_t c[4];
            for (int k = 0; k < 3; ++k) c[k] = uint32_t(a < 2 ? pc[k] : (255 - a) * pc[k] * paint.a / 65025);
            c[3] = uint32_t(a < 2 ? 255 : a + (255 - a) * paint.a / 255);
            base[a] = Pack(c[0], c[1], c[2], c[3]);
        }
        paintWord = Pack(paint.r, paint.g, paint.b, paint.a);
#if SKETCHORY_AVX2_BUCKET
        factors = FactorsFor(paint);
#endif
    }

    // x / 255 for 0 <= x <= 255 * 255, without a division.
    static uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

    uint32_t Pixel(const uint8_t* g) const {
        const uint32_t a = g[3];
        const uint32_t m = a < 2 ? 0 : a;  // alpha 0 and 1 take no gradient colour
        return base[a] + Pack(Div255(m * g[0]), Div255(m * g[1]), Div255(m * g[2]), 0);
    }

    // n pixels of gradient g into both layers.
    void Run(const uint8_t* g, uint8_t* pix, uint8_t* save, int n) const {
        int k = 0;
#if SKETCHORY_AVX2_BUCKET
        if (HaveAvx512()) k = BlendRunAvx512(factors, g, pix, save, n);
        if (HaveAvx2()) k = BlendRunAvx2(base, g, pix, save, n, k);
#endif
#if defined(__SSE2__)
        // Four pixels at a time: the gradient's share in 16-bit lanes (a * g.C <= 65025, and
        // Div255's sum <= 65280, both fit), the paint's share gathered from the table.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
        const __m128i rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        auto share = [&](__m128i px) {
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF);
            a = _mm_and_si128(a, _mm_cmpgt_epi16(a, one));  // alpha 0 and 1 take no gradient colour
            const __m128i x = _mm_mullo_epi16(_mm_and_si128(px, rgb), a);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        };
        for (; k + 4 <= n; k += 4) {
            const uint8_t* q = g + 4 * k;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i gradient =
                _mm_packus_epi16(share(_mm_unpacklo_epi8(v, zero)), share(_mm_unpackhi_epi8(v, zero)));
            const __m128i paint =
                _mm_set_epi32(int32_t(base[q[15]]), int32_t(base[q[11]]), int32_t(base[q[7]]), int32_t(base[q[3]]));
            const __m128i out = _mm_add_epi8(paint, gradient);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pix + 4 * k), out);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(save + 4 * k), out);
        }
#endif
        for (; k < n; ++k) {
            const uint32_t v = Pixel(g + 4 * k);
            Store32(pix + 4 * k, v), Store32(save + 4 * k, v);
        }
    }

    uint32_t base[256];
    uint32_t paintWord;
#if SKETCHORY_AVX2_BUCKET
    BlendFactors factors;
#endif
};

bool Usable(const BucketLayers& l) {
    return !l.pixels.Empty() && !l.toSavePixels.Empty() && !l.clearPixels.Empty() &&
           SameSize(l.pixels, l.toSavePixels) && SameSize(l.pixels, l.clearPixels);
}

// Seed checks shared by every bucket: usable layers, a clamped seed, paintable under it.
bool StartBucket(const BucketLayers& l, int& x, int& y) {
    if (!Usable(l) || !ClampSeed(l.pixels.width, l.pixels.height, x, y)) return false;
    return l.clearPixels.At(x, y)[3] >= kPaintableAlpha;
}

// The pass. (x0, y0, gw, gh) is the gradient square in canvas coordinates (gw = 0: none);
// gradientRow(i, from, to) returns the gradient bytes over canvas columns from..to-1 of
// row i, all inside the square.
template <class GradientRow>
void PaintRows(const BucketLayers& l, const Blend& blend, int x0, int y0, int gw, int gh, GradientRow&& gradientRow) {
    const int w = l.pixels.width, h = l.pixels.height;
    const int cx0 = std::clamp(x0, 0, w), cx1 = std::clamp(x0 + gw, 0, w);
    auto plain = [&](uint8_t* pix, uint8_t* save, int from, int to) {
        for (int j = from; j < to; ++j) Store32(pix + 4 * j, blend.paintWord), Store32(save + 4 * j, blend.paintWord);
    };
    for (int i = 0; i < h; ++i) {
        const uint8_t* clear = l.clearPixels.At(0, i);
        uint8_t* pix = l.pixels.At(0, i);
        uint8_t* save = l.toSavePixels.At(0, i);
        const bool rowInSquare = gw > 0 && i >= y0 && i < y0 + gh;
        int j = 0, a, b;
        while (runs::NextRun(clear, j, w, kPaintableAlpha, a, b)) {
            if (!rowInSquare) {
                plain(pix, save, a, b);
                continue;
            }
            const int ia = std::clamp(a, cx0, cx1), ib = std::clamp(b, cx0, cx1);
            plain(pix, save, a, ia);
            if (ia < ib) {
                blend.Run(gradientRow(i, ia, ib), pix + 4 * ia, save + 4 * ia, ib - ia);
            }
            plain(pix, save, ib, b);
        }
    }
}

// Gradient texels of the S x S resampling of a small source, on demand. The texel at
// (gx, gy) is what engine::ScaleRgba computes for it: the same BuildScaleAxis tables (built
// for the full S x S size, so every texel keeps its own taps and weights), the same
// horizontal pass per source row and the same vertical pass, chosen exactly as the scaled
// copy chooses them. Both passes work texel by texel with no state across texels, so running
// them over a window instead of whole rows changes no byte.
class GradientSampler {
public:
    GradientSampler(ConstPixelBuffer source, int side, int x0, int y0, int cx0, int cx1)
        : source(source), y0(y0), cx0(cx0), width(cx1 - cx0) {
        using namespace engine;
        const detail::ScaleAxis cols = detail::BuildScaleAxis(source.width, side, TextureWrapMode::Mirror,
                                                              FilterMode::Bilinear, detail::kHorizontalBits);
        rows = detail::BuildScaleAxis(source.height, side, TextureWrapMode::Mirror, FilterMode::Bilinear,
                                      detail::kVerticalBits);
        const int gx0 = cx0 - x0;  // first gradient column over the canvas
        window.index0.assign(cols.index0.begin() + gx0, cols.index0.begin() + gx0 + width);
        window.index1.assign(cols.index1.begin() + gx0, cols.index1.begin() + gx0 + width);
        window.weight.assign(cols.weight.begin() + gx0, cols.weight.begin() + gx0 + width);
        packed = detail::PackColumnWeights(window);
        plan = detail::HorizontalPlan(window, packed, source.width);
        scratch.resize(size_t(2) * 4 * size_t(width));
        out.resize(size_t(4) * size_t(width));
#if defined(__SSE2__)
        horizontal = detail::HorizontalPassSse2, vertical = detail::VerticalPassSse2;
        if (auto wide = detail::VerticalPassAvx2IfAvailable()) vertical = wide;
        if (auto wider = detail::VerticalPassAvx512IfAvailable()) vertical = wider;
#endif
    }

    // Gradient bytes over canvas columns from..to-1 of canvas row i.
    const uint8_t* Row(int i, int from, int to) {
        const int gy = i - y0;
        const int r0 = rows.index0[gy], r1 = rows.index1[gy], w1 = rows.weight[gy];
        const int16_t* h0 = Fetch(r0, r1);
        const int16_t* h1 = w1 == 0 ? h0 : Fetch(r1, r0);
        const size_t at = size_t(4) * size_t(from - cx0);
        vertical(h0 + at, h1 + at, w1, out.data() + at, 4 * (to - from));
        return out.data() + at;
    }

private:
    // Intermediate row of source row r over the window, computed into the slot not holding
    // `keep` (the other row the current canvas row needs).
    const int16_t* Fetch(int r, int keep) {
        for (int s = 0; s < 2; ++s)
            if (slotRow[s] == r) return Slot(s);
        const int s = slotRow[0] == keep ? 1 : 0;
        if (plan.Wide())
            plan.Run(source.At(0, r), window, width, Slot(s));
        else
            horizontal(source.At(0, r), window, packed.data(), width, Slot(s));
        slotRow[s] = r;
        return Slot(s);
    }
    int16_t* Slot(int s) { return scratch.data() + size_t(s) * 4 * size_t(width); }

    ConstPixelBuffer source;
    int y0, cx0, width;
    engine::detail::ScaleAxis rows, window;
    std::vector<int32_t> packed;
    engine::detail::HorizontalPlan plan;
    std::vector<int16_t> scratch;
    std::vector<uint8_t> out;
    int slotRow[2] = {-1, -1};
    decltype(&engine::detail::HorizontalPassPlain) horizontal = engine::detail::HorizontalPassPlain;
    decltype(&engine::detail::VerticalPassPlain) vertical = engine::detail::VerticalPassPlain;
};

}  // namespace

bool PaintBucketPass(const BucketLayers& layers, Color32 paintColor, ConstPixelBuffer gradient, int x, int y) {
    if (!StartBucket(layers, x, y)) return false;
    const int half = GradientSide(layers.pixels.width, layers.pixels.height) / 2;
    const int x0 = x - half, y0 = y - half;
    const int gw = gradient.Empty() ? 0 : gradient.width, gh = gradient.Empty() ? 0 : gradient.height;
    PaintRows(layers, Blend(paintColor), x0, y0, gw, gh,
              [&](int i, int from, int) { return gradient.At(from - x0, i - y0); });
    return true;
}

bool PaintBucketPassSampled(const BucketLayers& layers, Color32 paintColor, ConstPixelBuffer gradientSource, int x,
                            int y) {
    if (!StartBucket(layers, x, y)) return false;
    const int w = layers.pixels.width, h = layers.pixels.height;
    const int side = GradientSide(w, h), half = side / 2;
    const int x0 = x - half, y0 = y - half;
    const int cx0 = std::clamp(x0, 0, w), cx1 = std::clamp(x0 + side, 0, w);
    // An empty source resamples to an empty texture: plain paint colour everywhere.
    if (gradientSource.Empty() || cx0 >= cx1) {
        PaintRows(layers, Blend(paintColor), x0, y0, 0, 0, [](int, int, int) { return (const uint8_t*)nullptr; });
        return true;
    }
    GradientSampler sampler(gradientSource, side, x0, y0, cx0, cx1);
    PaintRows(layers, Blend(paintColor), x0, y0, side, side,
              [&](int i, int from, int to) { return sampler.Row(i, from, to); });
    return true;
}

bool PaintBucketPassSampled(const BucketLayers& layers, Color32 paintColor, const engine::Texture& gradientSource,
                            int x, int y) {
    if (gradientSource.Format() == engine::TextureFormat::RGBA32)
        return PaintBucketPassSampled(layers, paintColor,
                                      ConstPixelBuffer(gradientSource.GetRawTextureData().data(),
                                                       gradientSource.Width(), gradientSource.Height()),
                                      x, y);
    const std::vector<Color32> widened = gradientSource.GetPixels32();
    return PaintBucketPassSampled(layers, paintColor,
                                  ConstPixelBuffer(reinterpret_cast<const uint8_t*>(widened.data()),
                                                   gradientSource.Width(), gradientSource.Height()),
                                  x, y);
}

}  // namespace Quillby::Sketchory
