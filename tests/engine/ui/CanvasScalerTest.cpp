// The canvas scaler's factor for screens of different shapes, and the canvas it sizes.
#include <gtest/gtest.h>

#include "UiWorld.h"

using namespace engine;
using uitest::UiWorld;

// Checks the scale factor first on a bare CanvasScaler, with no canvas or engine involved, and
// then through a whole UI world. A match of 0 follows the width, 1 follows the height, and values
// between blend the two. The second test shows the two unit systems side by side: Width and Height
// are in reference units, while world corners are in screen pixels.
TEST(CanvasScalerTest, FactorFollowsWidthHeightOrBoth) {
    // For 2340 x 1080 the width gives 2340 / 1792 = 1.305804 and the height 1080 / 1008 =
    // 1.071429; the square root of their product is 1.182825.
    struct Row { int w, h; float match, expected; };
    // Reference 1792 x 1008.
    const Row rows[] = {
        {1792, 1008, 0, 1.0f},      {1792, 1008, 1, 1.0f},
        {2340, 1080, 0, 1.305804f}, {2340, 1080, 1, 1.071429f},  // a long phone
        {1280, 720, 0, 0.714286f},  {1280, 720, 1, 0.714286f},   // same shape, smaller
        {1024, 768, 0, 0.571429f},  {1024, 768, 1, 0.761905f},   // a 4:3 tablet
        {2340, 1080, 0.5f, 1.182825f},                           // halfway: the geometric mean
        {1024, 768, 0.5f, 0.659829f},
    };
    CanvasScaler scaler;
    for (const Row& r : rows) {
        scaler.matchWidthOrHeight = r.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor({float(r.w), float(r.h)}), r.expected, 1e-5f)
            << r.w << "x" << r.h << " match " << r.match;
    }
    // In this mode the screen size and the match value no longer count.
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({2340, 1080}), 2);
}

TEST(CanvasScalerTest, CanvasIsLaidOutInReferenceUnits) {
    UiWorld w(2340, 1080, 1.0f);
    EXPECT_NEAR(w.rootRect->Height(), 1008, 1e-3f) << "matching height keeps 1008 units";
    // 2340 pixels at a factor of 1.0714 make 2184 units, wider than the reference.
    EXPECT_NEAR(w.rootRect->Width(), 2340 / (1080.0f / 1008.0f), 1e-2f);
    EXPECT_NEAR(w.canvas->ScaleFactor(), 1080.0f / 1008.0f, 1e-5f);

    RectTransform* box = w.Box("box", nullptr, {0, 0}, {100, 100});
    // With anchors and pivot all at the upper right, the box's corner coincides with the canvas's.
    box->SetAnchors({1, 1}, {1, 1});
    box->SetPivot({1, 1});
    auto c = box->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 2340, 1e-2f) << "upper-right box touches the screen's corner";
    EXPECT_NEAR(c[2].y, 1080, 1e-2f);
    EXPECT_NEAR(c[2].x - c[0].x, 100 * 1080.0f / 1008.0f, 1e-2f);

    // No frame runs after this, so the new factor must already show in the next reads.
    w.scaler->matchWidthOrHeight = 0;  // as the wide-screen switch does
    EXPECT_NEAR(w.rootRect->Width(), 1792, 1e-3f);
    EXPECT_NEAR(box->GetWorldCorners()[2].x, 2340, 1e-2f);
}
