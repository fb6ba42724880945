// The literal two-queue region search. Kept deliberately close to the canvas's description
// and apart from the span fill's tables, so that the two share no test code.
#include "game/painting/FillBfsReference.h"

#include <algorithm>
#include <queue>
#include <span>

namespace Quillby::Sketchory {

using engine::Color32;

namespace {

// Tells from the seed colour `s` alone whether the search may start. In FloodFillWithTreshold a
// seed of (0, 0, 0, 0) passes the black test even when canDrawOnBlack is false, because that test
// needs a non-zero alpha; a seed that already has the paint's r, g, b is refused whatever its
// alpha.
bool StartRefused(RegionOperation op, Color32 s, const RegionCanvas& c) {
    using enum RegionOperation;
    const bool black = s.r == 0 && s.g == 0 && s.b == 0;
    const bool paint = IsSameColor(s, c.paintColor.r, c.paintColor.g, c.paintColor.b);
    switch (op) {
        case FloodFillWithTreshold:
            return (s.a != 0 && black && !c.canDrawOnBlack) || paint;
        case FloodFillMaskOnly:
            return s.a == 0 && !c.canDrawOnBlack;
        case FloodFillMaskOnlyWithThreshold:
            return (s.a != 0 && !c.canDrawOnBlack) || paint;
        default:
            return black && s.a != 0 && !c.canDrawOnBlack;  // every area lock
    }
}

// Tests a neighbour `n` against the seed's colour, not against the pixel it was reached from, so a
// threshold region cannot drift step by step along a gradient.
bool Joins(RegionOperation op, Color32 n, Color32 s, const RegionCanvas& c) {
    using enum RegionOperation;
    const uint8_t t = c.paintThreshold;
    const Color32 p = c.paintColor;
    auto near = [&](uint8_t a, uint8_t b1, uint8_t b2) {
        return CompareThreshold(a, b1, t) || CompareThreshold(a, b2, t);
    };
    switch (op) {
        case FloodFillMaskOnly:
            return n == s;
        case LockAreaFill:
        case LockAreaFillMaskOnly:
            // Each channel matches on its own and alpha is ignored: with seed (255, 255, 255) and
            // paint (255, 0, 0), a pixel (255, 0, 255) joins although it equals neither.
            return (n.r == s.r || n.r == p.r) && (n.g == s.g || n.g == p.g) && (n.b == s.b || n.b == p.b);
        case LockMaskFillWithThreshold:
            return near(n.r, s.r, p.r) && near(n.g, s.g, p.g) && near(n.b, s.b, p.b) && near(n.a, s.a, p.a);
        default:  // FloodFillWithTreshold, FloodFillMaskOnlyWithThreshold and the threshold area locks
            return CompareThreshold(n.r, s.r, t) && CompareThreshold(n.g, s.g, t) && CompareThreshold(n.b, s.b, t) &&
                   CompareThreshold(n.a, s.a, t);
    }
}

}  // namespace

RegionResult ReferenceRegionFill(RegionOperation op, const RegionCanvas& canvas, std::vector<uint8_t>& lockMaskPixels,
                                 int x, int y) {
    using enum RegionOperation;
    RegionResult result;
    const bool onMask = op == FloodFillMaskOnly || op == FloodFillMaskOnlyWithThreshold || op == LockAreaFillMaskOnly ||
                        op == LockAreaFillWithThresholdMaskOnly || op == LockAreaFillWithThresholdMaskOnlyGetArea;
    const bool paints = op == FloodFillWithTreshold || op == FloodFillMaskOnly || op == FloodFillMaskOnlyWithThreshold;
    const bool counts = op == LockAreaFillWithThresholdMaskOnlyGetArea;
    const ConstPixelBuffer tested = onMask ? canvas.maskPixels : ConstPixelBuffer(canvas.pixels);
    if (tested.Empty()) return result;
    // Painting and counting use one byte offset for both buffers, so their sizes must agree.
    if ((paints || counts) && (canvas.pixels.Empty() || !SameSize(canvas.pixels, tested))) return result;
    const int texWidth = tested.width, texHeight = tested.height;
    // Clamps from above only; a negative seed is still refused on the next line.
    if (counts) x = std::min(x, texWidth - 1), y = std::min(y, texHeight - 1);
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return result;
    result.x = x, result.y = y;

    auto colorAt = [&](int px, int py) {
        const uint8_t* b = tested.At(px, py);
        return Color32{b[0], b[1], b[2], b[3]};
    };
    // Held by value, so painting the seed's pixel later does not change what neighbours are
    // compared with.
    const Color32 s = colorAt(x, y);
    if (StartRefused(op, s, canvas)) return result;
    result.started = true;

    std::queue<int> qx, qy;
    // The seed is queued without being flagged, painted or counted; that happens when a joined
    // neighbour visits it back. A one-pixel region therefore ends with started true and fullArea
    // 0.
    qx.push(x);
    qy.push(y);
    // Replaced only once the seed is accepted: a refused start leaves the caller's array as it
    // was.
    lockMaskPixels = std::vector<uint8_t>(size_t(texWidth) * size_t(texHeight) * 4, 0);
    const std::span<uint8_t> pixels(canvas.pixels.data, canvas.pixels.PixelCount() * 4);

    auto visit = [&](int nx, int ny) {
        const int pixel = (ny * texWidth + nx) * 4;
        // The flag is tested first, so a pixel already painted is never matched by its new colour.
        // The flag is the first of the pixel's four bytes; the other three stay 0.
        if (lockMaskPixels[size_t(pixel)] != 0 || !Joins(op, colorAt(nx, ny), s, canvas)) return;
        qx.push(nx);
        qy.push(ny);
        if (paints) DrawPoint(pixels, pixel, canvas.paintColor);
        lockMaskPixels[size_t(pixel)] = 1;
        ++result.fullArea;
        if (counts) {
            // Read from the canvas even though this operation searches the mask.
            const Color32 now{pixels[size_t(pixel)], pixels[size_t(pixel) + 1], pixels[size_t(pixel) + 2], 0};
            if (IsSameColor(now, canvas.paintColor.r, canvas.paintColor.g, canvas.paintColor.b)) ++result.filledArea;
        }
    };
    while (!qx.empty()) {
        const int cx = qx.front(), cy = qy.front();
        qx.pop();
        qy.pop();
        // Bounds are checked here because `visit` indexes without checking.
        if (cy - 1 >= 0) visit(cx, cy - 1);
        if (cx + 1 < texWidth) visit(cx + 1, cy);
        if (cx - 1 >= 0) visit(cx - 1, cy);
        if (cy + 1 < texHeight) visit(cx, cy + 1);
    }
    return result;
}

}  // namespace Quillby::Sketchory
