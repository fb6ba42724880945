// Point paths: lengths of polylines and smooth curves, points by distance, and a
// transform moved along a path at constant speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"

using namespace tween;

namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance absorbs float
// rounding; callers widen it for values summed over frames and tighten it for exact landings.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Segments of 5, 12 and 13 (three right triangles), back to the start.
const std::vector<glm::vec3> kBent{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {0, 0, 0}};

}  // namespace

// Fewer than two points make no segment, so both path types must answer exactly 0 for an empty
// list and for a single point.
TEST(Path, LinearLengthIsTheSumOfTheSegments) {
    EXPECT_NEAR(PathLength(kBent, PathType::Linear), 30.0f, 1e-4f);
    EXPECT_GT(PathLength(kBent, PathType::CatmullRom), 30.0f) << "a smooth curve through corners is longer";
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        EXPECT_EQ(PathLength({}, type), 0.0f);
        std::vector<glm::vec3> one{{1, 2, 3}};
        EXPECT_EQ(PathLength(one, type), 0.0f);
    }
}

TEST(Path, StraightPathHasItsPolylineLengthAsACurveToo) {
    // Evenly spaced points on a line in 3D, 3 units apart.
    std::vector<glm::vec3> line;
    // The step (1, 2, 2) has length 3, so five points give four segments and 12 units. On evenly
    // spaced collinear points the smooth curve has nothing to bend around; its length gets a wider
    // tolerance than the polyline's.
    for (int i = 0; i < 5; ++i) line.push_back(glm::vec3(1, 2, 2) * float(i));
    EXPECT_NEAR(PathLength(line, PathType::Linear), 12.0f, 1e-4f);
    EXPECT_NEAR(PathLength(line, PathType::CatmullRom), 12.0f, 1e-3f);
    std::vector<glm::vec3> two{{0, 0, 0}, {0, 0, 7}};
    EXPECT_NEAR(PathLength(two, PathType::CatmullRom), 7.0f, 1e-4f);
}

TEST(Path, CurveThroughPointsOnACircleMeasuresTheCircle) {
    // A closed outline, as the guide hand traces: the last point repeats the first.
    const float r = 2.0f, pi = 3.14159265f;
    std::vector<glm::vec3> ring;
    // 24 chords of 15 degrees each. The polyline measures 24 * 4 * sin(7.5 deg), about 12.531,
    // against 12.566 for the circle. The 0.2 % tolerance below is about 0.025, less than that gap
    // of 0.036, so a curve measured along its chords would fail.
    for (int i = 0; i <= 24; ++i) ring.push_back({r * std::cos(2 * pi * i / 24), r * std::sin(2 * pi * i / 24), -1});
    float circle = 2 * pi * r;
    float linear = PathLength(ring, PathType::Linear), smooth = PathLength(ring, PathType::CatmullRom);
    EXPECT_LT(linear, circle);
    EXPECT_NEAR(smooth, circle, circle * 0.002f);
    EXPECT_LT(std::abs(smooth - circle), std::abs(linear - circle));
}

TEST(Path, PointsByDistance) {
    Path path(kBent, PathType::Linear);
    struct Row {
        float distance;
        glm::vec3 expected;
    };
    // Distances outside 0 to 30 clamp to the ends. The others walk the segments: 11 is 5 for the
    // first plus 6 into the second, and 23.5 is 5 + 12 plus 6.5, half of the last segment's 13.
    for (Row row : {Row{-1, {0, 0, 0}}, Row{2.5f, {1.5f, 2, 0}}, Row{5, {3, 4, 0}}, Row{11, {3, 4, 6}},
                    Row{23.5f, {1.5f, 2, 6}}, Row{30, {0, 0, 0}}, Row{99, {0, 0, 0}}}) {
        ExpectVec(path.PointAtDistance(row.distance), row.expected);
    }
    // The argument is a fraction of the whole length, not of the point count: half of 30 is 15,
    // which lies 10 units into the second segment.
    ExpectVec(path.PointAt(0.5f), {3, 4, 10});
    EXPECT_EQ(Path().PointAt(0.5f), glm::vec3(0.0f));
    std::vector<glm::vec3> one{{1, 2, 3}};
    EXPECT_EQ(Path(one, PathType::CatmullRom).PointAt(0.5f), glm::vec3(1, 2, 3));
    // The doubled point makes a segment of length 0, which must not lead to a division by zero.
    // The total is 2, so the half lies 1 unit past x = 1.
    std::vector<glm::vec3> repeated{{1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    ExpectVec(Path(repeated, PathType::Linear).PointAt(0.5f), {2, 0, 0});
}

TEST(Path, MovePathKeepsAConstantSpeedOverUnevenSegments) {
    engine::Engine e;
    engine::Object* parent = e.CreateObject("parent");
    // The offset parent separates world from local space: path points taken as local would put the
    // hand 5 units off in x.
    parent->GetTransform().SetLocalPosition({-5, 0, 0});
    engine::Object* hand = e.CreateObject("hand");
    hand->SetParent(parent, false);
    // A start away from the path shows that the hand goes onto the path itself and does not blend
    // in from where it stood.
    hand->GetTransform().SetPosition({9, 9, 9});
    // Segments of 1, 3 and 6: 10 units in 1 s.
    std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {1, 3, 6}};
    Tween t = MovePath(hand->GetTransform(), points, 1.0f);
    points.clear();  // the tween keeps its own copy
    struct Row {
        int frames;  // since the start
        glm::vec3 expected;
    };
    int done = 0;
    // At 10 units per second a frame covers 1/6 unit: 15 frames make 2.5 units, 1 on the first
    // segment and 1.5 on the second. Rows count frames from the start, so they must stay in
    // ascending order; each runs just the difference.
    for (Row row : {Row{3, {0.5f, 0, 0}}, Row{15, {1, 1.5f, 0}}, Row{30, {1, 3, 1}}, Row{48, {1, 3, 4}}}) {
        e.RunFrames(row.frames - done, 1.0 / 60.0);
        done = row.frames;
        ExpectVec(hand->GetTransform().Position(), row.expected, 1e-3f);
    }
    e.RunFrames(60 - done, 1.0 / 60.0);
    EXPECT_FALSE(t.IsActive());
    // The tolerance is a hundredth of the one used on the way: the finished tween must rest on the
    // last point.
    ExpectVec(hand->GetTransform().Position(), {1, 3, 6}, 1e-5f);
}
