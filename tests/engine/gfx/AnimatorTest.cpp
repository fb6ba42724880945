// Animators playing named states, and particle bursts.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/Sprite.h"

using namespace engine;

namespace {
// Plays a state built in code, fires a particle burst and queries the application's details, using
// fixed frame steps so that expected values can be worked out by hand. A state is a list of
// tracks, each with a target, a property and keys of time and value. The Animator sits on the root
// object and moves its child as well as itself, and the tests read the results from the transforms
// and the sprite.
std::shared_ptr<AnimatorState> HandState() {
    auto s = std::make_shared<AnimatorState>();
    s->name = "HandNextAnimation";
    s->length = 1.0f;
    s->tracks.push_back({"hand", AnimatedProperty::PositionX, {{{0, 0}, {0.5f, 10}, {1, 0}}}});
    s->tracks.push_back({"hand", AnimatedProperty::ColorA, {{{0, 0}, {0.25f, 1}}}});
    s->tracks.push_back({"", AnimatedProperty::RotationZ, {{{0, 0}, {1, 90}}}});
    return s;
}
}  // namespace

TEST(AnimatorTest, PlaysANamedStateOnChildrenAndColours) {
    Engine engine;
    Object* root = engine.CreateObject("handIndicatorOnNext");
    Object* hand = engine.CreateObject("hand");
    hand->SetParent(root);
    auto* sprite = hand->AddComponent<SpriteRenderer>();
    // Starts opaque, so the 0 expected right after Play can only come from the state's first key
    // and not from the sprite's own colour.
    sprite->color = {1, 1, 1, 1};
    auto* anim = root->AddComponent<Animator>();
    auto empty = std::make_shared<AnimatorState>();
    empty->name = "empty anim";
    anim->states = {HandState(), empty};

    anim->Play("HandNextAnimation");
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f) << "the first pose shows at once";
    engine.RunFrames(15, 1 / 60.0);  // 0.25 s
    // At 0.25 s the position is halfway between the keys (0, 0) and (0.5, 10), which gives 5,
    // while the alpha has just reached its last key.
    EXPECT_NEAR(hand->GetTransform().LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4f);
    // 45 more frames make 60 in all, or 1 s, the full length: the turn is at its last key and
    // playing ends, though the state's name stays current.
    engine.RunFrames(45, 1 / 60.0);
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->CurrentState(), "HandNextAnimation");

    LogCapture log;
    anim->Play("nope");
    EXPECT_TRUE(log.Contains("has no state \"nope\""));
    anim->Play("empty anim");
    EXPECT_EQ(anim->CurrentState(), "empty anim");
}

TEST(ParticleBurstTest, BurstsFadeAndEnd) {
    // A fixed seed makes the particles the same on every run.
    Engine engine({.randomSeed = 7});
    Object* cam = engine.CreateObject("cam");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    Object* fx = engine.CreateObject("particleEffect");
    auto* burst = fx->AddComponent<ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    burst->Play();
    EXPECT_EQ(burst->AliveCount(), 10u);
    engine.RunFrames(10, 1 / 60.0);
    DrawList frame;
    burst->DrawTo(*camera, frame);
    // Ten frames are about 0.167 s, well within the lifetime of 0.5 s, so all 10 particles are
    // still drawn with 4 vertices each.
    EXPECT_EQ(frame.vertices.size(), 40u);
    // 35 frames in all come to about 0.583 s, past the lifetime.
    engine.RunFrames(25, 1 / 60.0);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST(SystemInfoTest, MemoryAndApplication) {
    EXPECT_GT(SystemInfo::SystemMemorySizeMB(), 0);
    SystemInfo::OverrideSystemMemoryMB(3000);
    EXPECT_EQ(SystemInfo::SystemMemorySizeMB(), 3000);
    // The override is static and would outlast this test, so it is taken back for the tests that
    // follow.
    SystemInfo::OverrideSystemMemoryMB(std::nullopt);
    Engine engine({.productName = "Sketchory", .version = "1.2.3"});
    // Read without an Engine at hand: building one hands its configured name and version to
    // SystemInfo.
    EXPECT_EQ(SystemInfo::ProductName(), "Sketchory");
    EXPECT_EQ(SystemInfo::Version(), "1.2.3");
    // Holds only where the tests run on Linux.
    EXPECT_EQ(SystemInfo::Platform(), "Linux");
}
