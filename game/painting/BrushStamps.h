// The canvas's stroke kernels as free functions over its pixel buffers: the three round
// stamps (pencil, roller, eraser), the custom-brush stamp, the 4-connected line walk with
// its skip rule, and the rainbow hue. DaublyManager calls them with its own fields; tests
// and benchmarks call them directly. Not a component and not stateful: counters, colours
// and the brush rotation stay with the caller. Leans on engine/gfx/Color and DirtyTiles.h (the rectangle a stamp returns).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/gfx/Color.h"
#include "game/painting/DirtyTiles.h"

namespace Quillby::Sketchory {

// The buffers a stroke reads and writes: RGBA bytes, rows bottom-up, width x height x 4
// bytes each (`pattern` too: the roller's pattern tiled over the canvas). Spans that a
// stamp does not use may be empty.
struct StrokeBuffers {
    std::span<uint8_t> pixels;                   // the canvas as shown
    std::span<uint8_t> toSavePixels;             // the paint layer
    std::span<const uint8_t> clearPixels;        // the clearing image
    std::span<const uint8_t> toSaveClearPixels;  // the initial paint layer
    std::span<const uint8_t> pattern;            // temparrayforPattern
    int width = 0, height = 0;
};

// The disc of the round stamps, as the canvas's brush fields give it. With the derived
// values (x1 = 2r, r2 = r^2, x4 = 4r^2) the offsets run from -r to r - 1 on both axes;
// other values are honoured as they stand (cells i = 0 .. x4-1 of an x1-wide square).
struct DiscBrush {
    int brushSize = 20;            // r
    int brushSizeX1 = 40;          // side of the enclosing square
    int brushSizeXbrushSize = 400; // largest accepted tx^2 + ty^2
    int brushSizeX4 = 1600;        // cells visited
};

enum class DiscStamp {
    Pencil,   // paint colour where the canvas alpha is not 0
    Pattern,  // the tiled pattern where the clearing image's alpha is not 0
    Eraser,   // clearing image and initial paint layer, everywhere
};

// One round stamp centred on canvas pixel (x, y); cells outside the canvas are skipped.
// Writes all four bytes of `pixels` and `toSavePixels` at every accepted pixel. Returns a
// rectangle holding every pixel written (empty when nothing could be).
PixelRect StampDisc(DiscStamp kind, const StrokeBuffers& buffers, const DiscBrush& brush, int x, int y,
               engine::Color32 paintColor);

// The current custom-brush image and the corner limits computed when it was made current.
struct CustomBrushImage {
    std::span<const uint8_t> bytes;  // at least width x height x 4 RGBA bytes, rows bottom-up
    int width = 0, height = 0;
    int widthHalf = 0;               // (int)(width * 0.5), used on both axes
    int texWidthMinusWidth = 0;      // texWidth - width when it was made current
    int texHeightMinusHeight = 0;
};

struct CustomBrushBlend {
    bool overrideColor = false;  // blend towards the paint colour instead of the brush's own
    bool useAlpha = true;        // paint layer: faint pixels (alpha 1..99) blend from white
    float lerpValue = 0.1f;      // brushAlphaLerpVal
    engine::Color32 paintColor{255, 0, 0, 255};
};

// One custom-brush stamp for the touch at (px, py): the corner is moved so the stamp lies
// inside the canvas (column >= 0, row >= 1) as the canvas rules say, and a brush larger
// than the canvas is clipped to it, so nothing is ever written outside the buffers.
// Returns the rectangle of the canvas the stamp covered.
PixelRect StampCustomBrush(const StrokeBuffers& buffers, const CustomBrushImage& brush, const CustomBrushBlend& blend,
                      int px, int py);

// Walks from the start to the end point one axis step at a time (a 4-connected staircase
// of dx + dy + 1 points: x steps whenever 2 * err > -dy) and calls stamp(x, y) at every
// point when `everyPoint`; otherwise a counter grows by `increment` per point and the point
// is stamped only when the counter exceeds `limit`, which resets it.
template <class Stamp>
void WalkLine(int startX, int startY, int endX, int endY, bool everyPoint, int increment, int limit, Stamp&& stamp) {
    const int dx = std::abs(endX - startX), dy = std::abs(endY - startY);
    const int sx = endX > startX ? 1 : -1, sy = endY > startY ? 1 : -1;
    int err = dx - dy;
    int counter = 0;
    int x = startX, y = startY;
    for (;;) {
        if (everyPoint) {
            stamp(x, y);
        } else {
            counter += increment;
            if (counter > limit) {
                counter = 0;
                stamp(x, y);
            }
        }
        if (x == endX && y == endY) break;
        if (2 * err > -dy) {
            err -= dy;
            x += sx;
        } else {
            err += dx;
            y += sy;
        }
    }
}

// The rainbow colour at `degree` (hue degree / 360, full saturation and value), each
// channel a byte by the halves-to-even rule, alpha 255.
engine::Color32 HueColor(float degree);

}  // namespace Quillby::Sketchory
