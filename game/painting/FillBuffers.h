// Views of the canvas's pixel buffers for the bucket kernels, and the three small per-pixel
// operations every fill shares (threshold test, colour test, painting one point).
// Views only: they neither own nor resize anything. Leans on engine::Color32.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/gfx/Color.h"

namespace Quillby::Sketchory {

// A canvas-sized RGBA8 buffer: width x height pixels, 4 bytes each, rows bottom-up, pixel
// (x, y) at byte (y * width + x) * 4. An empty view (no data or a size of 0) is refused by
// every kernel.
struct PixelBuffer {
    uint8_t* data = nullptr;
    int width = 0, height = 0;

    // A view of `bytes` as width x height pixels; empty unless the size matches exactly.
    static PixelBuffer Of(std::vector<uint8_t>& bytes, int width, int height) {
        if (width <= 0 || height <= 0 || bytes.size() != size_t(width) * size_t(height) * 4) return {};
        return {bytes.data(), width, height};
    }
    bool Empty() const { return data == nullptr || width <= 0 || height <= 0; }
    size_t PixelCount() const { return Empty() ? 0 : size_t(width) * size_t(height); }
    uint8_t* At(int x, int y) const { return data + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

struct ConstPixelBuffer {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;

    ConstPixelBuffer() = default;
    ConstPixelBuffer(const uint8_t* data, int width, int height) : data(data), width(width), height(height) {}
    ConstPixelBuffer(PixelBuffer b) : data(b.data), width(b.width), height(b.height) {}  // NOLINT: views narrow freely

    static ConstPixelBuffer Of(const std::vector<uint8_t>& bytes, int width, int height) {
        if (width <= 0 || height <= 0 || bytes.size() != size_t(width) * size_t(height) * 4) return {};
        return {bytes.data(), width, height};
    }
    bool Empty() const { return data == nullptr || width <= 0 || height <= 0; }
    size_t PixelCount() const { return Empty() ? 0 : size_t(width) * size_t(height); }
    const uint8_t* At(int x, int y) const { return data + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

inline bool SameSize(ConstPixelBuffer a, ConstPixelBuffer b) { return a.width == b.width && a.height == b.height; }

// True when |a - b| <= paintThreshold.
inline bool CompareThreshold(uint8_t a, uint8_t b, uint8_t paintThreshold) {
    return std::abs(int(a) - int(b)) <= int(paintThreshold);
}

// True when c's r, g and b equal r, g and b; alpha is not compared.
inline bool IsSameColor(engine::Color32 c, uint8_t r, uint8_t g, uint8_t b) { return c.r == r && c.g == g && c.b == b; }

// Writes paintColor's r, g and b at byte indices pixel .. pixel + 2; the alpha byte stays.
// An index whose three bytes are not all inside `pixels` writes nothing.
inline void DrawPoint(std::span<uint8_t> pixels, int pixel, engine::Color32 paintColor) {
    if (pixel < 0 || size_t(pixel) + 3 > pixels.size()) return;
    pixels[size_t(pixel)] = paintColor.r;
    pixels[size_t(pixel) + 1] = paintColor.g;
    pixels[size_t(pixel) + 2] = paintColor.b;
}

// Touch seeds. The caller truncates u * texWidth, which is texWidth itself at u = 1 (and
// likewise for v): every kernel clamps a seed from above to the last column and row, the
// rule the area count states for itself, so a tap on the far edge acts on the edge pixel.
// Negative seeds cannot come from a texture coordinate and are refused (false).
inline bool ClampSeed(int width, int height, int& x, int& y) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return false;
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return true;
}

}  // namespace Quillby::Sketchory
