// Paint-bucket passes and the gradient they shade with. One row loop serves both passes;
// they differ only in where a row's gradient bytes come from: the resampled S x S image, or
// a sampler that runs the scaled copy's own passes over just the texels a run needs.
#include "game/painting/FillBucket.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx/ScaledCopy.h"
#include "engine/gfx/detail/ScaleKernels.h"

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

// Per gradient alpha a, the part of the blend that depends on the paint colour only:
// rgb (255 - a) * paint.C * paint.a / 65025 and alpha a + (255 - a) * paint.a / 255; for
// a < 2 the finished pixel (paint rgb, alpha 255).
struct Blend {
    explicit Blend(Color32 paint) {
        const int pc[3]{paint.r, paint.g, paint.b};
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 3; ++c) base[a][c] = uint8_t(a < 2 ? pc[c] : (255 - a) * pc[c] * paint.a / 65025);
            base[a][3] = uint8_t(a < 2 ? 255 : a + (255 - a) * paint.a / 255);
        }
        const uint8_t bytes[4]{paint.r, paint.g, paint.b, paint.a};
        std::memcpy(&paintWord, bytes, 4);
    }

    // x / 255 for 0 <= x <= 255 * 255, without a division.
    static int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }

    void Pixel(const uint8_t* g, uint8_t* out) const {
        const int a = g[3];
        const uint8_t* b = base[a];
        if (a < 2) {
            std::memcpy(out, b, 4);
            return;
        }
        out[0] = uint8_t(b[0] + Div255(a * g[0]));
        out[1] = uint8_t(b[1] + Div255(a * g[1]));
        out[2] = uint8_t(b[2] + Div255(a * g[2]));
        out[3] = b[3];
    }

    uint8_t base[256][4];
    uint32_t paintWord;
};

bool Usable(const BucketLayers& l) {
    return !l.pixels.Empty() && !l.toSavePixels.Empty() && !l.clearPixels.Empty() && SameSize(l.pixels, l.toSavePixels) &&
           SameSize(l.pixels, l.clearPixels);
}

// Seed checks shared by every bucket: usable layers, a clamped seed, paintable under it.
bool StartBucket(const BucketLayers& l, int& x, int& y) {
    if (!Usable(l) || !ClampSeed(l.pixels.width, l.pixels.height, x, y)) return false;
    return l.clearPixels.At(x, y)[3] >= kPaintableAlpha;
}

// The pass. `square` is the gradient square in canvas coordinates (x0, y0, gw, gh);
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
        int j = 0;
        while (j < w) {
            while (j < w && clear[4 * j + 3] < kPaintableAlpha) ++j;
            const int a = j;
            while (j < w && clear[4 * j + 3] >= kPaintableAlpha) ++j;
            const int b = j;
            if (a == b) break;
            if (!rowInSquare) {
                plain(pix, save, a, b);
                continue;
            }
            const int ia = std::clamp(a, cx0, cx1), ib = std::clamp(b, cx0, cx1);
            plain(pix, save, a, ia);
            if (ia < ib) {
                const uint8_t* g = gradientRow(i, ia, ib);
                for (int k = ia; k < ib; ++k) {
                    blend.Pixel(g + 4 * (k - ia), pix + 4 * k);
                    std::memcpy(save + 4 * k, pix + 4 * k, 4);
                }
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
        : source(source), x0(x0), y0(y0), cx0(cx0), width(cx1 - cx0) {
        using namespace engine;
        const detail::ScaleAxis cols =
            detail::BuildScaleAxis(source.width, side, TextureWrapMode::Mirror, FilterMode::Bilinear, detail::kHorizontalBits);
        rows = detail::BuildScaleAxis(source.height, side, TextureWrapMode::Mirror, FilterMode::Bilinear,
                                      detail::kVerticalBits);
        const int gx0 = cx0 - x0;  // first gradient column over the canvas
        window.index0.assign(cols.index0.begin() + gx0, cols.index0.begin() + gx0 + width);
        window.index1.assign(cols.index1.begin() + gx0, cols.index1.begin() + gx0 + width);
        window.weight.assign(cols.weight.begin() + gx0, cols.weight.begin() + gx0 + width);
        packed = detail::PackColumnWeights(window);
        scratch.resize(size_t(2) * 4 * size_t(width));
        out.resize(size_t(4) * size_t(width));
#if defined(__SSE2__)
        horizontal = detail::HorizontalPassSse2, vertical = detail::VerticalPassSse2;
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
        horizontal(source.At(0, r), window, packed.data(), width, Slot(s));
        slotRow[s] = r;
        return Slot(s);
    }
    int16_t* Slot(int s) { return scratch.data() + size_t(s) * 4 * size_t(width); }

    ConstPixelBuffer source;
    int x0, y0, cx0, width;
    engine::detail::ScaleAxis rows, window;
    std::vector<int32_t> packed;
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
        return PaintBucketPassSampled(
            layers, paintColor,
            ConstPixelBuffer(gradientSource.GetRawTextureData().data(), gradientSource.Width(), gradientSource.Height()),
            x, y);
    const std::vector<Color32> widened = gradientSource.GetPixels32();
    return PaintBucketPassSampled(
        layers, paintColor,
        ConstPixelBuffer(reinterpret_cast<const uint8_t*>(widened.data()), gradientSource.Width(), gradientSource.Height()),
        x, y);
}

}  // namespace Quillby::Sketchory
