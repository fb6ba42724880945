// The manager of an engine's tweens: complete all (endless ones included), kill by
// target with and without completion, kill all, counting, and the manager's life across
// engines that come and go (tests run under AddressSanitizer).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "tween/To.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

using namespace tween;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The tweens made by Track hold references to this, so it must stay in place while they can still
// run.
struct Counted {
    float value = 0.0f;
    int completed = 0;
    int killed = 0;
};

// Returns the handle so that callers can chain loops or a delay. Completion and kill are counted
// apart, because a tween can be killed without completing.
Tween Track(Counted& c, float end, float duration) {
    return To([&c] { return c.value; }, [&c](float v) { c.value = v; }, end, duration)
        .OnComplete([&c] { ++c.completed; })
        .OnKill([&c] { ++c.killed; });
}

// An empty component that serves only as a tween target.
class Tag : public engine::ComponentOf<Tag> {};

// Makes a tween while the engine takes its objects down.
class TweensOnDestroy : public engine::ComponentOf<TweensOnDestroy> {
public:
    // Points to a handle owned by the test, which must outlive the engine because OnDestroy writes
    // through it.
    Tween* made = nullptr;
    void OnDestroy() override { *made = DelayedCall(1.0f, [] {}); }
};

}  // namespace

TEST(TweenManager, CompleteAllEndsEveryTweenOnceEndlessOnesIncluded) {
    engine::Engine e;
    Counted once, yoyo, spin, late;
    int delayed = 0;
    Track(once, 1.0f, 2.0f);
    Track(yoyo, 5.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Track(spin, 10.0f, 0.5f).SetLoops(-1, LoopType::Incremental);
    DelayedCall(3.0f, [&] { ++delayed; });
    Track(late, 1.0f, 1.0f).SetDelay(5.0f);
    std::optional<Tween> madeInCallback;
    // The callback makes a seventh tween while CompleteAll is working through the other six, so
    // the manager must cope with its collection growing during the call.
    DelayedCall(9.0f, [&] { madeInCallback = DelayedCall(1.0f, [] {}); });
    e.RunFrames(45, kFrame);  // 0.75 s: the yoyo is on its way back, the spin in its second loop

    EXPECT_EQ(CompleteAll(), 6);
    EXPECT_EQ(once.value, 1.0f);
    // The yoyo was heading back to 0, yet completing it gives the end value, not the start its
    // current loop was moving to.
    EXPECT_EQ(yoyo.value, 5.0f) << "endless: the end value";
    // The first loop runs from 0 to 10 and the second from 10 to 20. The call comes at 0.75 s, in
    // the second.
    EXPECT_EQ(spin.value, 20.0f) << "endless incremental: the end of its current loop";
    EXPECT_EQ(late.value, 1.0f) << "still in its delay: read its start and jumped to the end";
    EXPECT_EQ(delayed, 1);
    for (Counted* c : {&once, &yoyo, &spin, &late}) {
        EXPECT_EQ(c->completed, 1);
        // Completing also ends the tween's life, so its kill callback runs once as well.
        EXPECT_EQ(c->killed, 1);
    }
    ASSERT_TRUE(madeInCallback.has_value());
    EXPECT_TRUE(madeInCallback->IsActive()) << "made by a callback during the call: not completed by it";
    EXPECT_EQ(ActiveCount(), 1);

    // Two seconds let the 1 s call made in the callback run out, so the next CompleteAll finds
    // nothing; an endless tween that had survived would be counted here.
    e.RunFrames(120, kFrame);
    EXPECT_EQ(CompleteAll(), 0);
    EXPECT_EQ(delayed, 1);
    for (Counted* c : {&once, &yoyo, &spin, &late}) EXPECT_EQ(c->completed, 1);
}

TEST(TweenManager, KillTweensOfATarget) {
    struct Row {
        bool complete;
    };
    for (Row row : {Row{false}, Row{true}}) {
        engine::Engine e;
        engine::Object* a = e.CreateObject("a");
        engine::Object* b = e.CreateObject("b");
        int completed = 0;
        Move(a->GetTransform(), glm::vec3(4, 0, 0), 1.0f).OnComplete([&] { ++completed; });
        Scale(a->GetTransform(), 3.0f, 1.0f).OnComplete([&] { ++completed; });
        Tween other = Move(b->GetTransform(), glm::vec3(0, 4, 0), 1.0f);
        // Half of the 1 s duration: x has gone from 0 to 2 and the scale from 1 to 2, values that
        // differ from both the start and the end.
        e.RunFrames(30, kFrame);

        // Move and Scale register the transform as their target themselves; no SetTarget is needed
        // to find them.
        EXPECT_TRUE(IsTweening(&a->GetTransform()));
        EXPECT_EQ(KillTweensOf(&a->GetTransform(), row.complete), 2);
        EXPECT_FALSE(IsTweening(&a->GetTransform()));
        // Read right after the kill, before more frames run, so that any later write by a killed
        // tween shows as a difference.
        glm::vec3 p = a->GetTransform().Position(), s = a->GetTransform().LocalScale();
        if (row.complete) {
            EXPECT_EQ(p, glm::vec3(4, 0, 0));
            EXPECT_EQ(s, glm::vec3(3.0f));
            EXPECT_EQ(completed, 2);
        } else {
            EXPECT_NEAR(p.x, 2.0f, 1e-4f) << "left halfway";
            EXPECT_NEAR(s.x, 2.0f, 1e-4f);
            EXPECT_EQ(completed, 0);
        }
        e.RunFrames(60, kFrame);
        EXPECT_EQ(a->GetTransform().Position(), p) << "killed tweens stay dead";
        EXPECT_EQ(b->GetTransform().Position(), glm::vec3(0, 4, 0)) << "the other target's tween ran on";
        EXPECT_FALSE(other.IsActive());
    }
}

TEST(TweenManager, KillTweensOfAnObjectFindsItsTransformAndComponents) {
    engine::Engine e;
    engine::Object* o = e.CreateObject("o");
    Tag* tag = o->AddComponent<Tag>();
    float v = 0.0f;
    Tween onTransform = LocalMove(o->GetTransform(), glm::vec3(1), 1.0f);
    // A plain To knows only its getter and setter, so it has to be tied to the component by hand
    // to be found through the object.
    Tween onComponent = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(*tag);
    Tween onObject = DelayedCall(1.0f, [] {}).SetTarget(*o);
    Tween unrelated = DelayedCall(1.0f, [] {});
    EXPECT_EQ(KillTweensOf(*o), 3);
    EXPECT_FALSE(onTransform.IsActive() || onComponent.IsActive() || onObject.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    // The unrelated tween has no target and is still alive here, so a count of 0 shows that null
    // does not match tweens without a target.
    EXPECT_EQ(KillTweensOf(nullptr), 0);
}

TEST(TweenManager, KillAllRunsKillCallbacksOnly) {
    engine::Engine e;
    Counted a, b;
    Track(a, 1.0f, 1.0f);
    // Endless, so that KillAll is seen to end a tween that would never finish.
    Track(b, 1.0f, 1.0f).SetLoops(-1);
    EXPECT_EQ(ActiveCount(), 2);
    e.RunFrames(10, kFrame);
    EXPECT_EQ(KillAll(), 2);
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_EQ(a.completed + b.completed, 0);
    EXPECT_EQ(a.killed + b.killed, 2);
    // KillAll leaves values where they are: after 10 of 60 frames this is about 1/6, not the end
    // value.
    EXPECT_LT(a.value, 1.0f);
}

TEST(TweenManager, HandlesAndCallbacksSurviveTheirEngine) {
    auto witness = std::make_shared<int>(0);
    Tween outlived;
    {
        engine::Engine e;
        outlived = DelayedCall(1.0f, [witness] { ++*witness; }).OnKill([witness] { ++*witness; });
        e.RunFrames(10, kFrame);
        // One reference is the test's own and two are the copies held by the call and its kill
        // callback. This baseline gives the later count of 1 its meaning.
        EXPECT_EQ(witness.use_count(), 3);
    }
    EXPECT_FALSE(outlived.IsActive());
    // The handle outlives its tween, so even a kill that asks for completion must do nothing and
    // run neither callback.
    outlived.Kill(true);
    EXPECT_EQ(*witness, 0) << "an engine going away runs no tween callbacks";
    EXPECT_EQ(witness.use_count(), 1) << "and releases what they held";

    // The next engine, quite possibly at the same address, starts with a manager of its own.
    engine::Engine next;
    // The free functions take no engine, so a manager left over from the last one would show up
    // here as a wrong count or a tween that never moves.
    EXPECT_EQ(ActiveCount(), 0);
    float v = 0.0f;
    Tween t = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
    next.RunFrames(30, kFrame);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenManager, TweensMadeWhileOrAfterShuttingDownNeverRun) {
    Tween duringShutdown, afterShutdown;
    int calls = 0;
    {
        engine::Engine e;
        e.CreateObject("o")->AddComponent<TweensOnDestroy>()->made = &duringShutdown;
        e.RunFrames(1, kFrame);
        // Taking the objects down calls OnDestroy, which makes a tween at a moment when the
        // manager may no longer accept one. The handle it gets must already be dead.
        e.Shutdown();
        EXPECT_FALSE(duringShutdown.IsActive());
        // With no delay the call would be due on the very next frame, so the 10 frames below would
        // run it if it had been accepted.
        afterShutdown = DelayedCall(0.0f, [&] { ++calls; });
        e.RunFrames(10, kFrame);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_FALSE(afterShutdown.IsActive());
    engine::Engine next;
    // Neither tween may pass over to the next engine; the lambda made after the shutdown would
    // raise the counter here if it did.
    next.RunFrames(10, kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ActiveCount(), 0);
}
