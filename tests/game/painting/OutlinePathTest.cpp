// The outline path of the current body part: a closed loop around the white interior one
// second after the canvas is built, and one traced from the opaque pixels when the image
// has almost no white.
#include <gtest/gtest.h>

#include "PaintingWorld.h"
#include "engine/gfx/PolygonOutline.h"

using namespace paintingtest;

namespace {
void Follower(DaublyManager& p) { p.objToFollow = p.GetEngine().CreateObject("ObjToFollow"); }
}  // namespace

TEST(OutlinePathTest, ClosedPathAroundTheWhiteInterior) {
    PaintingWorld w("outline-white", {.configure = Follower});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    EXPECT_TRUE(p.path.empty()) << "not before the one-second wait";
    w.Frames(62);
    ASSERT_GE(p.path.size(), 5u);
    EXPECT_EQ(p.path.front(), p.path.back()) << "closed";
    const glm::vec3 centre = p.objToFollow->GetTransform().Position();
    EXPECT_NEAR(centre.x, p.currentAttachmentPos.x, 1e-5);
    for (const glm::vec3& q : p.path) {
        EXPECT_EQ(q.z, -1.0f);
        // The interior lies within the 2 x 1.5 unit ellipse, inside its 3-pixel outline.
        const float dx = (q.x - centre.x) / 1.0f, dy = (q.y - centre.y) / 0.75f;
        EXPECT_LE(dx * dx + dy * dy, 1.02f);
        EXPECT_GE(dx * dx + dy * dy, 0.80f);
    }
    EXPECT_LT(p.timeWithoutTouch, 0.0f) << "the next-button hint is put off by two seconds";
    EXPECT_NE(p.objToFollow->GetComponent<engine::PolygonOutline>(), nullptr);
}

TEST(OutlinePathTest, FewWhitePixelsTraceTheOpaqueArea) {
    auto grey = engine::Texture::Create(60, 40);
    grey->name = "body";
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) grey->SetPixel32(x, y, x >= 10 && x < 50 && y >= 5 && y < 35 ? kOutline : kClear);
    grey->Apply();
    PaintingWorld w("outline-grey", {.images = {grey}, .configure = Follower});
    ASSERT_TRUE(w.Settle());
    w.Frames(62);
    ASSERT_GE(w.paint->path.size(), 5u);
    float minX = 1e9f, maxX = -1e9f;
    for (const glm::vec3& q : w.paint->path) minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    EXPECT_NEAR(maxX - minX, 0.40f, 0.02f) << "the 40-pixel-wide opaque block";
}
