// The software rasteriser: coverage by the fill rule, blending, textures and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/backends/headless/SoftwareRasterizer.h"

using namespace engine;

namespace {
// A list with one rectangle, corners anticlockwise from the lower left and uv running 0 to 1 with
// them. The clear colour keeps the DrawList defaults; tests overwrite red, green and blue but
// count on a default clear alpha of 255.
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
    // Additive makes double drawing visible: 255 at alpha 128 adds 128 once, while a second hit
    // would saturate at 255 and a miss leave 0. Each quad's diagonal runs through pixel centres,
    // such as (0.5, 0.5) in the left one, so the fill rule has to give those to one triangle.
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
    // For Alpha, red is 200 * 128/255 + 100 * 127/255, about 150, and green 100 * 127/255, about
    // 50. Premultiplied takes the source colour unscaled, Additive keeps the whole destination.
    // Pixel 1,1 lies on the quad's diagonal, so a second draw would show in the blended modes; the
    // tolerance of 1 leaves room for rounding.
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
    // The address merely serves as a non-null handle that marks the quad as textured. The lookup
    // ignores it and returns a copy of src as it is at that moment, so the later change of
    // bilinear reaches the second Render.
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
    // After the half-texel shift the weights are 0.75 and 0.25 each way: red gets 0.5625 from its
    // own texel and 0.0625 from white, about 159 of 255, green and blue about 64 each.
    const uint8_t* mid = At(r, 1, 1);  // texel space (0.75, 0.75): mostly red, some of the rest
    EXPECT_GT(mid[0], mid[1]);
    EXPECT_GT(mid[0], mid[2]);
}

TEST(SoftwareRasterizerTest, TriangleFanAndTurnedQuadCoverEveryPixelOnce) {
    // Edges shared at every angle: each inner pixel is drawn once, none twice.
    const glm::vec2 centre(40.3f, 30.7f);
    const float radius = 26;
    struct Shape { const char* name; std::vector<glm::vec2> rim; };
    std::vector<glm::vec2> fan, turned;
    // The uneven steps keep the rim in order: the smallest is 0.483 - 0.1, still above zero, so
    // the slices do not overlap.
    for (int i = 0; i < 13; ++i) {
        const float a = 0.37f + i * 6.2831853f / 13 + (i % 3) * 0.05f;
        fan.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    for (int i = 0; i < 4; ++i) {
        const float a = 0.3f + i * 1.5707963f;
        turned.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    for (const Shape& shape : {Shape{"fan", fan}, Shape{"turned quad", turned}}) {
        DrawList d;
        d.clearR = d.clearG = d.clearB = 0;
        const size_t n = shape.rim.size();
        for (size_t i = 0; i < n; ++i) {
            DrawVertex v[3] = {{centre, {0, 0}, 10, 0, 0, 255}, {shape.rim[i], {0, 0}, 10, 0, 0, 255},
                               {shape.rim[(i + 1) % n], {0, 0}, 10, 0, 0, 255}};
            const uint32_t idx[3] = {0, 1, 2};
            // Each slice adds 10 to red, so red / 10 counts how often a pixel was drawn.
            d.AddTriangles(v, 3, idx, 3, nullptr, BlendMode::Additive);
        }
        SoftwareRasterizer r(80, 60);
        r.Render(d, nullptr);
        // Distance from the centre to the middle of a rim chord, less one pixel: for 4 points 26 *
        // cos(pi/4) - 1, about 17.4. At the fan's widest step, 0.533, the chord is still 25.1
        // away, beyond the 24.2 used here.
        const float inner = radius * std::cos(3.1415927f / float(n)) - 1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const int red = At(r, x, y)[0];
                EXPECT_TRUE(red == 0 || red == 10) << shape.name << " " << x << "," << y << " drawn " << red / 10 << " times";
                if (glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) < inner) EXPECT_EQ(red, 10) << shape.name << " " << x << "," << y;
            }
    }
}

TEST(SoftwareRasterizerTest, TexturedBlendModes) {
    struct Row { BlendMode mode; uint8_t texel[4]; uint8_t alpha; uint8_t expected[4]; const char* what; };
    // One texel over a clear colour of (100, 100, 100, 255); the quad's colour is white with
    // the given alpha.
    const Row rows[] = {
        {BlendMode::Alpha, {200, 10, 50, 0}, 255, {100, 100, 100, 255}, "a transparent texel leaves the pixel"},
        {BlendMode::Alpha, {200, 10, 50, 255}, 255, {200, 10, 50, 255}, "an opaque texel replaces it"},
        {BlendMode::Alpha, {200, 0, 0, 255}, 128, {150, 50, 50, 255}, "the colour's alpha scales the texel's"},
        {BlendMode::Premultiplied, {0, 0, 0, 0}, 255, {100, 100, 100, 255}, "nothing premultiplied leaves the pixel"},
        {BlendMode::Premultiplied, {100, 0, 0, 128}, 255, {150, 50, 50, 255}, "premultiplied over"},
        {BlendMode::Premultiplied, {60, 0, 0, 0}, 255, {160, 100, 100, 255}, "premultiplied light adds"},
        {BlendMode::Additive, {100, 0, 0, 0}, 255, {100, 100, 100, 255}, "additive without alpha adds nothing"},
        {BlendMode::Additive, {200, 0, 0, 255}, 255, {255, 100, 100, 255}, "additive saturates"},
        {BlendMode::Opaque, {1, 2, 3, 0}, 255, {1, 2, 3, 0}, "opaque copies alpha too"},
    };
    for (const Row& row : rows) {
        TexelSource src{row.texel, 1, 1, 4, true};
        const Texture* key = reinterpret_cast<const Texture*>(&src);
        SoftwareRasterizer r(6, 5);
        // The left edge at 0.6 lies past the first column's centre at 0.5, so column 0 stays
        // clear, while pixel 2,2 is well inside. With a single texel the bilinear taps all read
        // the same value, whatever uv is.
        DrawList d = Quad(0.6f, 0, 5.5f, 5, 255, 255, 255, row.alpha, row.mode, key);
        d.clearR = d.clearG = d.clearB = 100;
        r.Render(d, [&](const Texture*) { return src; });
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(At(r, 2, 2)[k], row.expected[k], 1) << row.what << ", channel " << k;
        EXPECT_EQ(At(r, 0, 2)[0], 100) << row.what << ": the pixel whose centre is outside stays";
    }
}

TEST(SoftwareRasterizerTest, AFirstOpaqueRectangleReplacesTheClearOnlyWhereItCovers) {
    // clearX and clearY name a pixel that must keep the clear colour; -1 means there is none.
    struct Row { float x0, y0, x1, y1; ClipRect clip; int clearX, clearY; const char* what; };
    // A 600 x 300 frame (large enough to be drawn in bands by several threads).
    const Row rows[] = {
        {0, 0, 600, 300, {}, -1, -1, "the whole frame"},
        {0.6f, 0, 600, 300, {}, 0, 150, "all but the first column"},
        {0, 0, 600, 299.4f, {}, 300, 299, "all but the top row"},
        {0, 0, 600, 300, {0, 0, 600, 200}, 10, 250, "clipped below the top"},
    };
    for (const Row& row : rows) {
        SoftwareRasterizer r(600, 300);
        // The opaque quad is the first thing drawn, so clearing beneath it changes nothing, but
        // the uncovered rest still needs it: with x0 = 0.6 the centre of column 0, at 0.5, is
        // outside, and with y1 = 299.4 so is that of row 299, at 299.5.
        DrawList d = Quad(row.x0, row.y0, row.x1, row.y1, 10, 20, 30, 255, BlendMode::Opaque, nullptr, row.clip);
        d.clearR = 200, d.clearG = d.clearB = 0;
        r.Render(d, nullptr);
        EXPECT_EQ(At(r, 300, 100)[0], 10) << row.what;
        if (row.clearX >= 0) EXPECT_EQ(At(r, row.clearX, row.clearY)[0], 200) << row.what << ": the clear colour stays";
    }
}
