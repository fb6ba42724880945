// Transforms with parents: world positions through a chain, re-parenting, Euler angles.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Checks positions through parents and the conversion between Euler angles and rotations. Vectors
// are compared one component at a time with a small tolerance, because turns computed in float
// leave tiny remainders where the exact answer is 0. The tests set values on a parent and read the
// child's world position, so they depend on the child following its parent without a tick.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, ChainWithRotationAndScale) {
    Engine engine;
    Object* root = engine.CreateObject("root");
    Object* arm = engine.CreateObject("arm");
    arm->SetParent(root);
    root->GetTransform().SetLocalPosition({0, -3.5f, 0});
    root->GetTransform().SetLocalEulerAngles({0, 0, 90});
    root->GetTransform().SetLocalScale({2, 2, 1});
    arm->GetTransform().SetLocalPosition({1, 0, 0});
    // Scaled by 2, turned a quarter about z: (1,0) -> (0,2), then moved down.
    ExpectNear(arm->GetTransform().Position(), {0, -1.5f, 0});
    // A transform's own world position is the origin of its local space, so the inverse must undo
    // the scale, turn and offset of the whole chain and give zero.
    ExpectNear(arm->GetTransform().InverseTransformPoint(arm->GetTransform().Position()), {0, 0, 0});
}

TEST(TransformTest, ReparentKeepsWorldPlacement) {
    Engine engine;
    Object* a = engine.CreateObject("a");
    Object* b = engine.CreateObject("b");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetEulerAngles({0, 180, 0});
    b->GetTransform().SetPosition({1, 2, 3});
    // With true the world position stays and the local one is worked out anew: (1,2,3) less
    // (5,0,0) is (-4,2,3), and undoing the half turn about y gives (4,2,-3).
    b->SetParent(a, true);
    ExpectNear(b->GetTransform().Position(), {1, 2, 3});
    // With no parent left, world and local position must agree; the check doesn't ask for a
    // particular place.
    b->SetParent(nullptr, false);
    ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition());
}

TEST(TransformTest, EulerRoundTrip) {
    struct Row { glm::vec3 in, out; };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 30}, {0, 0, 30}},      // a bone's turn
        {{0, 180, 0}, {0, 180, 0}},    // a character facing the other way
        {{0, 0, -90}, {0, 0, 270}},    // reported in [0, 360)
        {{20, 40, 60}, {20, 40, 60}},
        {{0, 0, 720}, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        glm::vec3 got = Transform::ToEuler(Transform::FromEuler(r.in));
        for (int i = 0; i < 3; ++i) {
            float d = std::fmod(std::abs(got[i] - r.out[i]), 360.0f);
            // Angles are compared the shorter way round, so 359.9995 against 0 counts as 0.0005
            // apart and passes instead of failing by almost a full turn.
            EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i << " of (" << r.in.x << "," << r.in.y << "," << r.in.z << ")";
        }
    }
}
