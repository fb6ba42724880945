// The software rasteriser: coverage by the fill rule, blending, textures and clipping.
#include <gtest/gtest.h>

#include "engine/backends/headless/SoftwareRasterizer.h"

using namespace engine;

namespace {
DrawList Quad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
              BlendMode blend = BlendMode::Alpha, const Texture* tex = nullptr, ClipRect clip = {}) {
    DrawList d;
    DrawVertex v[4] = {{{x0, y0}, {0, 0}, r, g, b, a}, {{x1, y0}, {1, 0}, r, g, b, a},
                       {{x1, y1}, {1, 1}, r, g, b, a}, {{x0, y1}, {0, 1}, r, g, b, a}};
    d.AddQuad(v, tex, blend, clip);
    return d;
}
const uint8_t* At(const SoftwareRasterizer& r, int x, int y) { return &r.Pixels()[(size_t(y) * r.Width() + x) * 4]; }
}  // namespace

TEST(SoftwareRasterizerTest, AdjacentQuadsCoverEveryPixelOnce) {
    SoftwareRasterizer r(8, 4);
    DrawList d = Quad(0, 0, 4, 4, 255, 0, 0, 128, BlendMode::Additive);
    DrawList right = Quad(4, 0, 8, 4, 255, 0, 0, 128, BlendMode::Additive);
    d.AddQuad(&right.vertices[0], nullptr, BlendMode::Additive);
    d.clearR = d.clearG = d.clearB = 0;
    r.Render(d, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(r, x, y)[0], 128) << x << "," << y << ": drawn once, the diagonal included";
}

TEST(SoftwareRasterizerTest, BlendModes) {
    struct Row { BlendMode mode; uint8_t src[4]; uint8_t expected[4]; };
    // Over a clear colour of (100, 100, 100, 255).
    const Row rows[] = {
        {BlendMode::Opaque, {200, 0, 0, 0}, {200, 0, 0, 0}},
        {BlendMode::Alpha, {200, 0, 0, 128}, {150, 50, 50, 255}},
        {BlendMode::Premultiplied, {100, 0, 0, 128}, {150, 50, 50, 255}},
        {BlendMode::Additive, {100, 0, 0, 128}, {150, 100, 100, 255}},
    };
    for (const Row& row : rows) {
        SoftwareRasterizer r(2, 2);
        DrawList d = Quad(0, 0, 2, 2, row.src[0], row.src[1], row.src[2], row.src[3], row.mode);
        d.clearR = d.clearG = d.clearB = 100;
        r.Render(d, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(At(r, 1, 1)[k], row.expected[k], 1) << int(row.mode) << " channel " << k;
    }
}

TEST(SoftwareRasterizerTest, TexturedQuadRowsAreBottomUpAndClipped) {
    // A 2 x 2 texture: bottom row red, green; top row blue, white.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TexelSource src{texels, 2, 2, 4, false};
    const Texture* key = reinterpret_cast<const Texture*>(&src);
    SoftwareRasterizer r(4, 4);
    r.Render(Quad(0, 0, 4, 4, 255, 255, 255, 255, BlendMode::Alpha, key), [&](const Texture*) { return src; });
    EXPECT_EQ(At(r, 0, 0)[0], 255);  // lower left: red
    EXPECT_EQ(At(r, 3, 0)[1], 255);  // lower right: green
    EXPECT_EQ(At(r, 0, 3)[2], 255);  // upper left: blue
    EXPECT_EQ(At(r, 3, 3)[0], 255);

    src.bilinear = true;
    r.Render(Quad(0, 0, 4, 4, 255, 255, 255, 255, BlendMode::Opaque, key, {1, 1, 2, 2}), [&](const Texture*) { return src; });
    EXPECT_EQ(At(r, 0, 0)[0], 0) << "outside the clip rectangle stays cleared";
    const uint8_t* mid = At(r, 1, 1);  // texel space (0.75, 0.75): mostly red, some of the rest
    EXPECT_GT(mid[0], mid[1]);
    EXPECT_GT(mid[0], mid[2]);
}
