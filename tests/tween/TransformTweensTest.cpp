// Transform shortcuts on real engine objects: world and local moves under a parent, one
// axis at a time, scale, rotations the short way (bones about z, characters about y),
// loops of rotations (spin, swing) and an object destroyed mid-move.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "engine/core/Engine.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

using namespace tween;
using engine::Transform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two quaternions for the same rotation (q and -q alike).
bool SameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Every test starts with the child under a parent at x = 10 with scale 2, so a child's world
// position is (10, 0, 0) + 2 * local while the parent is unrotated. The engine member comes first
// because the initializers of parent and child use it.
class TransformTweens : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Object* parent = engine.CreateObject("parent");
    engine::Object* child = engine.CreateObject("child");
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    void SetUp() override {
        child->SetParent(parent, false);
        parent->GetTransform().SetLocalPosition({10, 0, 0});
        parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    }
};

}  // namespace

TEST_F(TransformTweens, WorldAndLocalMovesUnderAParent) {
    Transform& t = child->GetTransform();
    // The target is in world space: local x must end at (1 - 10) / 2 = -4.5, while y and z are
    // simply halved.
    Move(t, {1, 2, 3}, 0.5f);
    Frames(30);
    ExpectVec(t.Position(), {1, 2, 3});
    ExpectVec(t.LocalPosition(), {-4.5f, 1.0f, 1.5f});
    // The same numbers as a local target give world x = 10 + 2 * 1 = 12. The local value is
    // compared exactly because it is the tweened one; the world value passes through the parent
    // and gets a tolerance.
    LocalMove(t, {1, 2, 3}, 0.5f);
    Frames(30);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    ExpectVec(t.Position(), {12, 4, 6});
}

TEST_F(TransformTweens, SingleAxisMovesRunSideBySide) {
    Transform& t = parent->GetTransform();
    t.SetLocalPosition({1, 1, 1});
    // Three tweens share one transform, so each may write its own axis only; one that wrote back a
    // whole position would undo the others. After 15 frames x and y are halfway (1 to 4 gives
    // 2.5), and z is a quarter of the way from 1 to 7, also 2.5.
    MoveX(t, 4.0f, 0.5f);
    MoveY(t, -2.0f, 0.5f);
    LocalMoveZ(t, 7.0f, 1.0f);
    Frames(15);
    ExpectVec(t.Position(), {2.5f, -0.5f, 2.5f});
    // The x and y tweens end at frame 30; their values must hold while z runs on to frame 60.
    Frames(45);
    EXPECT_EQ(t.Position(), glm::vec3(4, -2, 7));
}

TEST_F(TransformTweens, ScalePerAxisAndUniform) {
    Transform& t = child->GetTransform();
    Scale(t, glm::vec3(2, 3, 4), 0.5f);
    Frames(15);
    ExpectVec(t.LocalScale(), {1.5f, 2.0f, 2.5f});
    Frames(15);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 4));
    Scale(t, 0.5f, 0.5f);
    Frames(30);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f));
    // The parent's scale of 2 times the local 0.5 gives a world scale of 1.
    ExpectVec(t.LossyScale(), glm::vec3(1.0f));
}

TEST_F(TransformTweens, RotationsTakeTheShortWayPerAxis) {
    struct Row {
        const char* what;
        bool world;
        glm::vec3 parentAngles, from, to, half;  // from, to and half in the tweened space
    };
    // The halfway column tells which way the turn went, since both ways reach the same end. From
    // 10 to 300 the short way is -70 degrees, with its middle at -25, that is 335; the long way
    // would pass 155. Half a turn is equally long both ways, and both y rows expect it to pass
    // through 90.
    for (Row row : {
             Row{"bone about z, across zero", false, {0, 0, 0}, {0, 0, 350}, {0, 0, -5}, {0, 0, 352.5f}},
             Row{"bone about z, the long way round is not taken", false, {0, 0, 0}, {0, 0, 10}, {0, 0, 300}, {0, 0, 335}},
             Row{"character turns about y", true, {0, 0, 0}, {0, 0, 0}, {0, 180, 0}, {0, 90, 0}},
             Row{"character turns back", true, {0, 0, 0}, {0, 180, 0}, {0, 0, 0}, {0, 90, 0}},
             Row{"world z under a turned parent", true, {0, 0, 90}, {0, 0, 90}, {0, 0, 120}, {0, 0, 105}},
         }) {
        SCOPED_TRACE(row.what);
        Transform& t = child->GetTransform();
        // The parent is turned before the child's start rotation is set; turning it afterwards
        // would carry the child away from its world start angle.
        parent->GetTransform().SetLocalEulerAngles(row.parentAngles);
        if (row.world) t.SetEulerAngles(row.from);
        else t.SetLocalEulerAngles(row.from);
        if (row.world) Rotate(t, row.to, 1.0f);
        else LocalRotate(t, row.to, 1.0f);
        Frames(30);
        glm::quat now = row.world ? t.Rotation() : t.LocalRotation();
        // Compared as rotations, because one rotation has many Euler triples, such as -5 and 355
        // about z. The tolerance of SameRotation lets through about half a degree.
        EXPECT_TRUE(SameRotation(now, Transform::FromEuler(row.half))) << glm::to_string(Transform::ToEuler(now));
        Frames(30);
        now = row.world ? t.Rotation() : t.LocalRotation();
        EXPECT_TRUE(SameRotation(now, Transform::FromEuler(row.to)));
        // A leftover tween would go on writing to the same child in the next row.
        EXPECT_EQ(ActiveCount(), 0);
    }
}

TEST_F(TransformTweens, RotationLoops) {
    struct Row {
        LoopType type;
        float zAfterOneAndAHalfLoops;
    };
    // 0 -> 180 about z in 0.5 s, endless.
    for (Row row : {Row{LoopType::Incremental, 270.0f}, Row{LoopType::Restart, 90.0f}, Row{LoopType::Yoyo, 90.0f}}) {
        Transform& t = child->GetTransform();
        t.SetLocalEulerAngles({0, 0, 0});
        Tween spin = LocalRotate(t, {0, 0, 180}, 0.5f).SetLoops(-1, row.type);
        Frames(45);
        EXPECT_TRUE(SameRotation(t.LocalRotation(), Transform::FromEuler({0, 0, row.zAfterOneAndAHalfLoops})))
            << int(row.type) << ": " << t.LocalEulerAngles().z;
        EXPECT_TRUE(spin.IsActive());
        // An endless tween never finishes by itself, so it is killed before the next row resets
        // the angles.
        spin.Kill();
    }
}

TEST_F(TransformTweens, ObjectDestroyedMidMoveIsNotTouchedAgain) {
    int completed = 0;
    Tween t = Move(child->GetTransform(), {5, 5, 5}, 0.5f).OnComplete([&] { ++completed; });
    Tween s = Scale(parent->GetTransform(), 3.0f, 0.5f);
    Frames(10);
    engine.Destroy(parent);  // takes the child with it
    // Together with the 10 frames before, this passes the 30 frames both tweens would need, so one
    // that had survived would have completed and raised the counter.
    Frames(40);              // AddressSanitizer would report any write to the freed transforms
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completed, 0);
    // The stopped tweens have also left the manager: nothing remains to be completed.
    EXPECT_EQ(CompleteAll(), 0);
}
