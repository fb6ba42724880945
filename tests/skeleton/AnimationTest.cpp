// Key interpolation: linear, stepped and Bezier curves, values before the first and after
// the last key, colours, and relative bone keys against the setup pose.
#include <gtest/gtest.h>

#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;

namespace {
// The two pairs are the inner control points of a curve that runs from (0, 0) to (1, 1).
Curve Bezier(float x1, float y1, float x2, float y2) {
    Curve c;
    c.kind = Curve::Kind::Bezier;
    c.bezier = {x1, y1, x2, y2};
    return c;
}
Curve Stepped() {
    Curve c;
    c.kind = Curve::Kind::Stepped;
    return c;
}

// t and expected are fractions of the way from one key to the next. A tolerance of 0 makes
// EXPECT_NEAR demand the exact value.
struct CurveRow {
    const char* name;
    Curve curve;
    float t, expected, tolerance;
};
const CurveRow kCurveRows[] = {
    {"linear", Curve{}, 0.25f, 0.25f, 0},
    {"stepped holds until the next key", Stepped(), 0.99f, 0, 0},
    {"stepped at the next key", Stepped(), 1, 1, 0},
    {"bezier on the diagonal is linear", Bezier(1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f), 0.3f, 0.3f, 1e-5f},
    {"symmetric ease passes the middle", Bezier(0.42f, 0, 0.58f, 1), 0.5f, 0.5f, 1e-5f},
    // Control x at 0.5 puts x(0.5) at 0.5; with both control heights 0, y(s) = s^3 = 0.125.
    {"ease-in at the middle", Bezier(0.5f, 0, 0.5f, 0), 0.5f, 0.125f, 1e-5f},
};
}  // namespace

TEST(AnimationTest, Curves) {
    for (const CurveRow& row : kCurveRows) EXPECT_NEAR(row.curve.Apply(row.t), row.expected, row.tolerance) << row.name;
}

TEST(AnimationTest, TimelinesHoldTheirEndsAndOffsetTheSetupPose) {
    auto data = std::make_shared<SkeletonData>();
    BoneData& root = data->AddBone("root");
    // With rotation 10 and scaleX 2 in the setup pose, adding, multiplying and replacing give
    // different results below.
    root.rotation = 10, root.x = 1, root.scaleX = 2;
    SlotData& sd = data->AddSlot("s", root);
    // Alpha 0.5 tells an absolute colour key from a multiplied one: 0.75 against 0.375 at time
    // 0.5.
    sd.color = glm::vec4(1, 1, 1, 0.5f);

    Animation anim("a");
    auto rotate = std::make_unique<BoneTimeline>(BoneProperty::Rotate, 0);
    // A key's curve shapes the span that starts at it: 1.5 gives 30 on the linear span, while 2.5
    // still gives 40 because the key at 2 is stepped.
    rotate->keys = {{1, {20, 0}, {}}, {2, {40, 0}, Stepped()}, {3, {0, 0}, {}}};
    auto scale = std::make_unique<BoneTimeline>(BoneProperty::Scale, 0);
    scale->keys = {{0, {1, 1}, {}}, {1, {3, 0.5f}, {}}};
    auto color = std::make_unique<SlotColorTimeline>(0);
    color->keys = {{0, {1, 0, 0, 1}, {}}, {2, {0, 0, 1, 0}, {}}};
    // Taken before the move; it stays valid because anim owns the timeline until the test ends.
    const BoneTimeline* r = rotate.get();
    anim.timelines.push_back(std::move(rotate));
    anim.timelines.push_back(std::move(scale));
    anim.timelines.push_back(std::move(color));
    anim.duration = 3;

    struct Row {
        float time, rotation;
    } rows[] = {{0, 20}, {1, 20}, {1.5f, 30}, {2.5f, 40}, {3, 0}, {9, 0}};
    for (const Row& row : rows) EXPECT_NEAR(r->ValueAt(row.time).x, row.rotation, 1e-4) << "t = " << row.time;

    Skeleton s(data);
    // At 0.5 the scale keys are halfway, at (2, 0.75), and the colour is a quarter of the way to
    // its key at 2. Rotation still holds its first key, 20.
    anim.Apply(s, 0.5f);
    EXPECT_NEAR(s.Bones()[0].rotation, 10 + 20, 1e-5) << "added to the setup rotation";
    EXPECT_NEAR(s.Bones()[0].scaleX, 2 * 2, 1e-5) << "scale keys multiply";
    EXPECT_NEAR(s.Bones()[0].scaleY, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(s.Bones()[0].x, 1) << "not keyed: untouched";
    glm::vec4 c = s.Slots()[0].color;
    EXPECT_NEAR(c.r, 0.75f, 1e-5);
    EXPECT_NEAR(c.b, 0.25f, 1e-5);
    EXPECT_NEAR(c.a, 0.75f, 1e-5) << "colour keys are absolute";
    anim.ResetToSetup(s);
    EXPECT_FLOAT_EQ(s.Bones()[0].rotation, 10);
    EXPECT_FLOAT_EQ(s.Bones()[0].scaleX, 2);
    EXPECT_FLOAT_EQ(s.Slots()[0].color.a, 0.5f);
}
