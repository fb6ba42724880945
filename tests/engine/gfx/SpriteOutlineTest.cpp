// Outline tracing: a disc, an L shape, a shape with a hole, two separate blobs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/SpriteOutline.h"

using namespace engine;

namespace {
// Builds small images pixel by pixel, runs TraceOutlines over them and judges the returned rings
// by signed area, corner count and order. Only the alpha byte of an image is ever set, so the
// colour channels stay zero and alpha alone decides the shapes. Outer rings come back with
// positive area and holes with negative area. The last test takes the longer path: a texture
// becomes a sprite, and PolygonOutline turns that into paths in local units.
struct Image {
    int w, h;
    std::vector<uint8_t> rgba;
    Image(int w, int h) : w(w), h(h), rgba(size_t(w) * h * 4, 0) {}
    void Set(int x, int y, uint8_t a = 255) { rgba[(size_t(y) * w + x) * 4 + 3] = a; }
};

// Even-odd test: a ray runs from q towards +x and each edge it crosses flips the result. j trails
// i and starts at the last point, which closes the ring. The paired > comparisons count a shared
// vertex once and skip horizontal edges, so the division never sees a zero height. For (6, 6)
// against the L, the edges at x 2 and x 4 both lie to the left, so nothing flips and the point is
// outside.
bool InsidePolygon(const Path2D& p, glm::vec2 q) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}
}  // namespace

TEST(SpriteOutlineTest, DiscBecomesOneCounterClockwiseRing) {
    Image img(64, 64);
    // Pixels are sampled at their centres, hence the + 0.5, around the grid corner (32, 32), so
    // the disc is symmetric.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) <= 20) img.Set(x, y);
    auto paths = TraceOutlines(img.rgba.data(), img.w, img.h);
    ASSERT_EQ(paths.size(), 1u);
    const Path2D& ring = paths[0];
    EXPECT_GT(SignedArea(ring), 0);
    EXPECT_NEAR(SignedArea(ring), 3.14159f * 400, 60) << "area of a radius-20 disc";
    EXPECT_GE(ring.size(), 8u);
    EXPECT_LE(ring.size(), 80u) << "simplified, not one point per pixel edge";
    for (glm::vec2 p : ring) EXPECT_NEAR(std::hypot(p.x - 32, p.y - 32), 20, 2.0);
}

TEST(SpriteOutlineTest, LShapeKeepsItsSixCorners) {
    Image img(10, 10);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 4; ++x) img.Set(x, y);  // upright bar
    for (int y = 2; y < 4; ++y)
        for (int x = 4; x < 8; ++x) img.Set(x, y);  // foot
    auto paths = TraceOutlines(img.rgba.data(), img.w, img.h);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 6u);
    // The bar covers 2 x 6 pixels and the foot 4 x 2.
    EXPECT_FLOAT_EQ(SignedArea(paths[0]), 12 + 8);
    EXPECT_TRUE(InsidePolygon(paths[0], {3, 7}));
    EXPECT_FALSE(InsidePolygon(paths[0], {6, 6}));
}

TEST(SpriteOutlineTest, HolesAndSeparateShapes) {
    Image img(20, 10);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x)
            if (!(x >= 4 && x < 6 && y >= 4 && y < 6)) img.Set(x, y);  // ring with a 2 x 2 hole
    for (int y = 2; y < 5; ++y)
        for (int x = 12; x < 15; ++x) img.Set(x, y, 150);          // smaller, half-transparent block
    auto all = TraceOutlines(img.rgba.data(), img.w, img.h);
    ASSERT_EQ(all.size(), 3u);
    // An outer path's area ignores its hole: 8 x 8 is 64, not 60.
    EXPECT_FLOAT_EQ(SignedArea(all[0]), 64) << "the biggest outer path comes first";
    EXPECT_FLOAT_EQ(SignedArea(all[1]), 9);
    EXPECT_FLOAT_EQ(SignedArea(all[2]), -4) << "the hole runs clockwise, last";

    OutlineOptions strict;
    // The block's alpha of 150 falls below this threshold, which leaves the square and its hole.
    strict.minAlpha = 200;
    EXPECT_EQ(TraceOutlines(img.rgba.data(), img.w, img.h, strict).size(), 2u);
    Image empty(4, 4);
    EXPECT_TRUE(TraceOutlines(empty.rgba.data(), 4, 4).empty());
}

TEST(SpriteOutlineTest, DiagonalNeighboursStaySeparate) {
    Image img(4, 4);
    // These two pixels touch only at the grid corner (2, 2), which must not join them into one
    // ring.
    img.Set(1, 1);
    img.Set(2, 2);
    auto paths = TraceOutlines(img.rgba.data(), img.w, img.h);
    ASSERT_EQ(paths.size(), 2u);
    for (auto& p : paths) EXPECT_FLOAT_EQ(SignedArea(p), 1);
}

#include "engine/core/Engine.h"
#include "engine/gfx/PolygonOutline.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

TEST(PolygonOutlineTest, TracesTheSpriteInLocalUnitsAroundItsCentre) {
    Engine engine;
    auto tex = Texture::Create(200, 100);
    // The opaque block spans x 50 to 150 and y 25 to 75, so its corners lie 50 and 25 pixels from
    // the texture's centre at (100, 50).
    for (int y = 25; y < 75; ++y)
        for (int x = 50; x < 150; ++x) tex->SetPixel32(x, y, {255, 255, 255, 255});
    Object* o = engine.CreateObject("objToFollow");
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(tex);
    auto* outline = o->AddComponent<PolygonOutline>();
    ASSERT_EQ(outline->PathCount(), 1u);
    const Path2D& p = outline->GetPath(0);
    ASSERT_EQ(p.size(), 4u);
    for (glm::vec2 q : p) {
        EXPECT_FLOAT_EQ(std::abs(q.x), 0.5f) << "100 pixels wide at 100 pixels per unit, centred";
        EXPECT_FLOAT_EQ(std::abs(q.y), 0.25f);
    }
}
