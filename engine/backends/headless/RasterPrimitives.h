// A frame's triangles made ready for drawing: vertices snapped to 1/256 pixel, integer edge
// functions, attributes as fixed-point planes, and pairs of triangles that make an
// axis-aligned rectangle with a separable texture mapping (sprites, interface images,
// full-screen fills) turned into rectangles whose texel taps are worked out once per column
// and per row. Drawing takes a range of rows, so several threads can share one frame; every
// value a pixel gets depends only on the primitive and the pixel, never on the range.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/backends/headless/RasterPixels.h"
#include "engine/backends/headless/SoftwareRasterizer.h"

namespace engine::raster {

constexpr int kSubpixelBits = 8;

struct Image {
    uint8_t* pixels = nullptr;  // RGBA, bottom-up
    int width = 0, height = 0;
};

struct TriangleSetup {
    // Edge i: E = a*px + b*py + c over pixel centres in 1/256 pixel; a pixel is inside when
    // every E >= bias (bias 1 on edges the fill rule gives to the neighbour).
    int64_t a[3], b[3], c[3], bias[3];
    // Planes relative to the primitive's lower-left pixel (minX, minY): value + dx * (x - minX)
    // + dy * (y - minY). Texel coordinates (texel space, centres at integers) with
    // kTexelFractionBits fraction bits; colours 0..255 with 16 fraction bits.
    int64_t s[3], t[3];              // value, dx, dy
    int64_t colour[4][3];
};

struct Primitive {
    enum class Kind : uint8_t { Rect, Triangle };
    Kind kind = Kind::Rect;
    BlendMode blend = BlendMode::Alpha;
    bool flat = true;                  // one colour for every pixel (colour)
    uint8_t colour[4] = {255, 255, 255, 255};
    const TexelSource* texture = nullptr;  // null: the colour alone
    int minX = 0, maxX = -1, minY = 0, maxY = -1;  // pixels it may touch, inclusive
    uint32_t detail = 0;  // Rect: first column tap (rows follow); Triangle: its setup
    int texelLo = 0, texelHi = -1;  // Rect: the texel columns its column taps read
};

class Prepared {
public:
    // `textures[i]` is command i's texture (null when it has none).
    void Build(const DrawList& frame, const std::vector<const TexelSource*>& textures, int width, int height);
    void DrawRows(const Primitive& p, const Image& image, int y0, int y1) const;  // rows [y0, y1)
    const std::vector<Primitive>& Primitives() const { return primitives; }

private:
    bool AddRect(const DrawVertex* v[6], const TexelSource* tex, BlendMode blend, const ClipRect& clip);
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const TexelSource* tex,
                     BlendMode blend, const ClipRect& clip);
    void Bounds(int& minX, int& minY, int& maxX, int& maxY, const ClipRect& clip) const;
    void DrawRectRows(const Primitive& p, const Image& image, int y0, int y1) const;
    void DrawTriangleRows(const Primitive& p, const Image& image, int y0, int y1) const;

    int width = 0, height = 0;
    std::vector<Primitive> primitives;
    std::vector<TriangleSetup> triangles;
    std::vector<Tap> taps;
};

}  // namespace engine::raster
