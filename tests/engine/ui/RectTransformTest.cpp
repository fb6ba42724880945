// Interface rectangles: anchoring and sizes inside a parent, offsets, re-layout when the
// parent or the screen changes, rotation and scale, re-parenting.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiWorld.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// The screen rectangle a RectTransform covers (unrotated).
Rect ScreenRect(const RectTransform& rt) {
    // Corner 0 is the lower left and corner 2 the upper right. These two describe the box only
    // while it is unrotated; the rotation test takes the extremes of the four corners instead.
    auto c = rt.GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

}  // namespace

// A 400 x 200 parent centred on a 1792 x 1008 screen at scale 1 covers x 696..1096, y 404..604.
TEST(RectTransformTest, AnchorsPivotOffsetsInsideAParent) {
    struct Row {
        const char* what;
        // Anchors and pivot are fractions, of the parent and of the rectangle itself; the other
        // two are in canvas units.
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect screen;                 // expected screen rectangle
        glm::vec2 offsetMin, offsetMax;
    };
    // Size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus the
    // anchored position. For the upper-right corner, the anchor is (1096, 604), the pivot lands on
    // (1091, 599), and a 50 x 50 box hanging down and left from it starts at (1041, 549). For the
    // stretched row, 400 - 20 = 380 wide leaves 10 on either side, hence x 706.
    const Row rows[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {846, 479, 100, 50}, {-50, -25}, {50, 25}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {706, 409, 380, 190}, {10, 5},
         {-10, -5}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {706, 424, 30, 40}, {10, 20}, {40, 60}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {1041, 549, 50, 50}, {-55, -55}, {-5, -5}},
        {"full-width band hanging from its top", {0, .5f}, {1, .5f}, {.5f, 1}, {0, 10}, {0, 30}, {696, 484, 400, 30},
         {0, -20}, {0, 10}},
        {"middle half, full height", {.25f, 0}, {.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {796, 404, 200, 200}, {0, 0},
         {0, 0}},
    };
    UiWorld w;
    RectTransform* parent = w.Empty("parent", nullptr, {400, 200});
    for (const Row& row : rows) {
        RectTransform* rt = w.Empty(row.what, &parent->GetObject());
        rt->SetAnchors(row.anchorMin, row.anchorMax);
        rt->SetPivot(row.pivot);
        rt->SetAnchoredPosition(row.anchored);
        rt->SetSizeDelta(row.sizeDelta);
        ExpectRect(ScreenRect(*rt), row.screen.x, row.screen.y, row.screen.width, row.screen.height, row.what);
        EXPECT_NEAR(rt->Width(), row.screen.width, 1e-3f) << row.what;
        EXPECT_NEAR(rt->Height(), row.screen.height, 1e-3f) << row.what;
        // The local rectangle has its origin at the pivot, so its lower-left corner is minus the
        // pivot fraction of the size: (-50, -50) for the upper-right row, (0, 0) for a pivot at
        // the lower left.
        Rect local = rt->GetRect();
        EXPECT_NEAR(local.x, -row.pivot.x * row.screen.width, 1e-3f) << row.what;
        EXPECT_NEAR(local.y, -row.pivot.y * row.screen.height, 1e-3f) << row.what;
        // Offsets run from the anchors to the rectangle's corners: the minimum is anchored - pivot
        // * sizeDelta, the maximum anchored + (1 - pivot) * sizeDelta. The hanging band has
        // anchored y 10, height 30 and pivot y 1, giving -20 and 10.
        EXPECT_NEAR(rt->OffsetMin().x, row.offsetMin.x, 1e-3f) << row.what;
        EXPECT_NEAR(rt->OffsetMin().y, row.offsetMin.y, 1e-3f) << row.what;
        EXPECT_NEAR(rt->OffsetMax().x, row.offsetMax.x, 1e-3f) << row.what;
        EXPECT_NEAR(rt->OffsetMax().y, row.offsetMax.y, 1e-3f) << row.what;

        // The same rectangle set through its offsets lands in the same place.
        RectTransform* again = w.Empty(std::string(row.what) + " by offsets", &parent->GetObject());
        again->SetAnchors(row.anchorMin, row.anchorMax);
        again->SetPivot(row.pivot);
        // Setting one offset must leave the opposite corner where it is, or the second call would
        // spoil the first. The size follows as maximum minus minimum, for instance 40 - 10 = 30
        // wide in the lower-left row.
        again->SetOffsetMin(row.offsetMin);
        again->SetOffsetMax(row.offsetMax);
        ExpectRect(ScreenRect(*again), row.screen.x, row.screen.y, row.screen.width, row.screen.height,
                   std::string(row.what) + " by offsets");
        EXPECT_NEAR(again->SizeDelta().x, row.sizeDelta.x, 1e-3f) << row.what;
        EXPECT_NEAR(again->AnchoredPosition().y, row.anchored.y, 1e-3f) << row.what;
    }
}

TEST(RectTransformTest, ChildrenFollowWhenTheParentResizesOrTheScreenChanges) {
    UiWorld w;
    RectTransform* parent = w.Empty("parent", nullptr, {400, 200});
    RectTransform* corner = w.Empty("corner", &parent->GetObject(), {50, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-5, -5});
    RectTransform* fill = w.Empty("fill", nullptr);
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});

    parent->SetSizeDelta({600, 300});
    // The grown parent's upper-right corner is 300 and 150 units from the screen centre. The box's
    // right edge stays 5 inside it, so its left edge is 55 inside.
    ExpectRect(ScreenRect(*corner), 896 + 300 - 55, 504 + 150 - 55, 50, 50, "corner of the grown parent");
    EXPECT_NEAR(corner->AnchoredPosition().x, -5, 1e-4f);

    // No frame runs between this and the reads below, so the layout has to be current whenever
    // corners are asked for.
    uitest::SetScreen(1280, 720);  // scale 1280 / 1792 with match 0
    ExpectRect(ScreenRect(*fill), 0, 0, 1280, 720, "stretched box covers the new screen");
    Rect c = ScreenRect(*corner);
    float s = 1280.0f / 1792.0f;
    // The right edge is 300 - 5 = 295 canvas units from the centre, which is now at x 640. At
    // scale 0.714 that is about 211 pixels, so x is near 851.
    EXPECT_NEAR(c.x + c.width, 640 + 295 * s, 1e-2f);
    EXPECT_NEAR(c.width, 50 * s, 1e-3f);
}

TEST(RectTransformTest, SizeWithCurrentAnchorsAndMovesThroughTheTransform) {
    UiWorld w;
    RectTransform* parent = w.Empty("parent", nullptr, {400, 200});
    RectTransform* rt = w.Empty("half", &parent->GetObject());
    rt->SetAnchors({.25f, 0}, {.75f, 1});
    rt->SetSizeDelta({0, 0});
    // The anchors already span 200 units each way (half of 400, all of 200). The call stores only
    // the difference: 300 - 200 = 100 across and 50 - 200 = -150 down.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(rt->Width(), 300);
    EXPECT_FLOAT_EQ(rt->SizeDelta().x, 100);
    EXPECT_FLOAT_EQ(rt->Height(), 50);
    EXPECT_FLOAT_EQ(rt->SizeDelta().y, -150);

    // A tween or game code moving the transform moves the anchored position with it.
    glm::vec2 before = rt->AnchoredPosition();
    glm::vec3 local = rt->GetTransform().LocalPosition();
    // The move goes through the transform, not the rectangle's own setters, so the anchored
    // position must be worked out from the new local position.
    rt->GetTransform().SetLocalPosition(local + glm::vec3(12, -7, 0));
    EXPECT_NEAR(rt->AnchoredPosition().x, before.x + 12, 1e-4f);
    EXPECT_NEAR(rt->AnchoredPosition().y, before.y - 7, 1e-4f);
    // A world move lands where asked, in screen pixels.
    rt->GetTransform().SetPosition({100, 200, 0});
    // The position set is that of the pivot; it equals the centre here because the pivot is in the
    // middle.
    EXPECT_NEAR(rt->WorldCenter().x, 100 + 0, 1e-3f);
    EXPECT_NEAR(rt->WorldCenter().y, 200 + 0, 1e-3f);
}

TEST(RectTransformTest, RotationAndScaleShapeTheCornersAndHits) {
    UiWorld w;
    RectTransform* parent = w.Empty("parent", nullptr, {400, 200});
    parent->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    RectTransform* child = w.Box("child", &parent->GetObject(), {100, 0}, {40, 20});
    child->GetTransform().SetLocalScale({2, 2, 1});
    // 100 units to the parent's right is 100 pixels up on screen; the 40 x 20 box at
    // scale 2 stands 40 wide and 80 tall.
    auto c = child->GetWorldCorners();
    // After the quarter turn corner 0 is no longer the lower left, so the bounds come from the
    // extremes of the four corners.
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    EXPECT_NEAR(x0, 896 - 20, 1e-3f);
    EXPECT_NEAR(x1, 896 + 20, 1e-3f);
    EXPECT_NEAR(y0, 504 + 100 - 40, 1e-3f);
    EXPECT_NEAR(y1, 504 + 100 + 40, 1e-3f);
    // The child's centre is at (896, 604), so this point is 15 across and 35 up: inside the turned
    // half-size of 20 x 40, though outside the unturned 40 x 20. The next check is the reverse
    // case.
    EXPECT_TRUE(child->ContainsScreenPoint({896 + 15, 504 + 135}));
    EXPECT_FALSE(child->ContainsScreenPoint({896 + 30, 504 + 100})) << "outside the turned box, inside the unturned one";
}

TEST(RectTransformTest, ReparentingKeepsLocalLayoutOrWorldPosition) {
    UiWorld w;
    RectTransform* left = w.Empty("left", nullptr, {200, 200});
    left->SetAnchoredPosition({-300, 0});
    RectTransform* right = w.Empty("right", nullptr, {400, 400});
    right->SetAnchoredPosition({300, 0});
    RectTransform* box = w.Empty("box", &left->GetObject(), {20, 20});
    box->SetAnchors({0, 0}, {0, 0});
    box->SetAnchoredPosition({30, 40});

    box->GetObject().SetParent(&right->GetObject(), false);
    EXPECT_NEAR(box->AnchoredPosition().x, 30, 1e-4f) << "local values kept: same anchoring in the new parent";
    // The new parent is 400 wide and centred at x 1196, so its left edge is at 996 and the box's
    // centre lands on 1026.
    EXPECT_NEAR(box->WorldCenter().x, 896 + 300 - 200 + 30, 1e-3f);
    EXPECT_NEAR(box->WorldCenter().y, 504 - 200 + 40, 1e-3f);

    // Taken before the second move, as the reference for what must not change.
    glm::vec2 world = box->WorldCenter();
    box->GetObject().SetParent(&left->GetObject(), true);
    EXPECT_NEAR(box->WorldCenter().x, world.x, 1e-3f) << "world position kept";
    EXPECT_NEAR(box->WorldCenter().y, world.y, 1e-3f);
    // Keeping the world position rewrites the local values: the left parent's edge is at x 496, so
    // the anchored x becomes 1026 - 496 = 530.
    EXPECT_NEAR(box->AnchoredPosition().x, world.x - (896 - 300 - 100), 1e-3f);
}
