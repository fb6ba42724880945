// Stroke kernels: the disc walked row by row (the accepted columns of each row found once,
// then written without a per-cell test), the clamped and clipped custom-brush stamp, the hue.
#include "game/painting/BrushStamps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillby::Sketchory {
namespace {

// Largest m >= 0 with m * m <= v (v >= 0).
int IntSqrt(int v) {
    int m = int(std::sqrt(double(v)));
    while (m > 0 && m * m > v) --m;
    while ((m + 1) * (m + 1) <= v) ++m;
    return m;
}

inline int Lerp(float from, float to, float t) { return int(from + t * (to - from)); }

}  // namespace

PixelRect StampDisc(DiscStamp kind, const StrokeBuffers& buf, const DiscBrush& brush, int x, int y,
                    engine::Color32 paintColor) {
    const int w = buf.width, h = buf.height;
    if (w <= 0 || h <= 0 || brush.brushSizeX1 <= 0 || brush.brushSizeX4 <= 0) return {};
    const size_t need = size_t(w) * size_t(h) * 4;
    if (buf.pixels.size() < need || buf.toSavePixels.size() < need) return {};
    if (kind != DiscStamp::Pencil && buf.clearPixels.size() < need) return {};
    if (kind == DiscStamp::Pattern && buf.pattern.size() < need) return {};
    if (kind == DiscStamp::Eraser && buf.toSaveClearPixels.size() < need) return {};

    uint8_t paint[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
    uint8_t* pixels = buf.pixels.data();
    uint8_t* layer = buf.toSavePixels.data();
    const int r = brush.brushSize;
    // Cell i of the square is column i mod x1, row i div x1; walk it row by row and keep,
    // per row, the columns inside the disc and inside the canvas.
    const int rows = (brush.brushSizeX4 + brush.brushSizeX1 - 1) / brush.brushSizeX1;
    PixelRect touched{w, h, 0, 0};  // grows with each row walked; empty while none is
    for (int row = 0; row < rows; ++row) {
        const int ty = row - r;
        const int py = y + ty;
        if (py < 0 || py >= h) continue;
        const int left = brush.brushSizeXbrushSize - ty * ty;
        if (left < 0) continue;
        const int m = IntSqrt(left);
        const int cols = std::min(brush.brushSizeX1, brush.brushSizeX4 - row * brush.brushSizeX1);
        int txFrom = std::max({-r, -m, -x});
        int txTo = std::min({cols - 1 - r, m, w - 1 - x});
        if (txFrom > txTo) continue;
        touched = {std::min(touched.x0, x + txFrom), std::min(touched.y0, py), std::max(touched.x1, x + txTo + 1),
                   std::max(touched.y1, py + 1)};
        size_t k = (size_t(py) * size_t(w) + size_t(x + txFrom)) * 4;
        const size_t end = k + size_t(txTo - txFrom + 1) * 4;
        switch (kind) {
            case DiscStamp::Pencil:
                for (; k < end; k += 4) {
                    if (pixels[k + 3] == 0) continue;
                    std::memcpy(pixels + k, paint, 4);
                    std::memcpy(layer + k, paint, 4);
                }
                break;
            case DiscStamp::Pattern: {
                const uint8_t* clear = buf.clearPixels.data();
                const uint8_t* pattern = buf.pattern.data();
                for (; k < end; k += 4) {
                    if (clear[k + 3] == 0) continue;
                    std::memcpy(pixels + k, pattern + k, 4);
                    std::memcpy(layer + k, pattern + k, 4);
                }
                break;
            }
            case DiscStamp::Eraser:
                std::memcpy(pixels + k, buf.clearPixels.data() + k, end - k);
                std::memcpy(layer + k, buf.toSaveClearPixels.data() + k, end - k);
                break;
        }
    }
    return touched.Empty() ? PixelRect{} : touched;
}

PixelRect StampCustomBrush(const StrokeBuffers& buf, const CustomBrushImage& brush, const CustomBrushBlend& blend,
                           int px, int py) {
    const int w = buf.width, h = buf.height;
    const int bw = brush.width, bh = brush.height;
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return {};
    if (brush.bytes.size() < size_t(bw) * size_t(bh) * 4) return {};
    const size_t need = size_t(w) * size_t(h) * 4;
    if (buf.pixels.size() < need || buf.toSavePixels.size() < need) return {};

    px -= brush.widthHalf;
    if (px < 0) px = 0;
    else if (px + bw >= w) px = brush.texWidthMinusWidth;
    py -= brush.widthHalf;  // the half width on both axes, as the canvas has always done
    if (py < 1) py = 1;
    else if (py + bh >= h) py = brush.texHeightMinusHeight;

    // Rows and columns of the brush that land inside the canvas: all of them unless the
    // brush is larger than the canvas (or the limits were made for another canvas).
    const int iFrom = std::max(0, -py), iTo = std::min(bh, h - py);
    const int kFrom = std::max(0, -px), kTo = std::min(bw, w - px);
    const float t = blend.lerpValue;
    const engine::Color32 paint = blend.paintColor;
    const float paintC[3] = {float(paint.r), float(paint.g), float(paint.b)};
    uint8_t* pixels = buf.pixels.data();
    uint8_t* layer = buf.toSavePixels.data();
    const uint8_t* bytes = brush.bytes.data();
    for (int i = iFrom; i < iTo; ++i) {
        for (int k = kFrom; k < kTo; ++k) {
            const size_t b = (size_t(i) * size_t(bw) + size_t(k)) * 4;
            const size_t c = (size_t(py + i) * size_t(w) + size_t(px + k)) * 4;
            if (bytes[b + 3] == 0 || pixels[c + 3] == 0) continue;
            const uint8_t layerAlpha = layer[c + 3];
            for (int ch = 0; ch < 3; ++ch) {
                if (blend.overrideColor) {
                    pixels[c + ch] = uint8_t(Lerp(float(pixels[c + ch]), paintC[ch], t));
                    if (blend.useAlpha && layerAlpha >= 1 && layerAlpha <= 99)
                        layer[c + ch] = uint8_t(Lerp(255.0f, paintC[ch], t));
                    else
                        layer[c + ch] = uint8_t(Lerp(float(layer[c + ch]), paintC[ch], t));
                } else {
                    pixels[c + ch] = bytes[b + ch];
                    layer[c + ch] = bytes[b + ch];
                }
            }
            pixels[c + 3] = uint8_t(Lerp(float(pixels[c + 3]), float(paint.a), t));
            layer[c + 3] = 255;
        }
    }
    const PixelRect covered{px + kFrom, py + iFrom, px + kTo, py + iTo};
    return covered.Empty() ? PixelRect{} : covered;
}

engine::Color32 HueColor(float degree) {
    const float hue = degree / 360.0f;
    const float h6 = hue * 6.0f;
    const int sector = int(std::floor(h6));
    const float f = h6 - float(sector);
    const float p = 0.0f, q = 1.0f - f, t = f;  // saturation and value 1
    float r = 1, g = 1, b = 1;
    switch (((sector % 6) + 6) % 6) {
        case 0: r = 1, g = t, b = p; break;
        case 1: r = q, g = 1, b = p; break;
        case 2: r = p, g = 1, b = t; break;
        case 3: r = p, g = q, b = 1; break;
        case 4: r = t, g = p, b = 1; break;
        default: r = 1, g = p, b = q; break;
    }
    return {engine::ColorChannelToByte(r), engine::ColorChannelToByte(g), engine::ColorChannelToByte(b), 255};
}

}  // namespace Quillby::Sketchory
