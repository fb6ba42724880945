// One tween on its own, driven by a real engine at 60 frames per second: when it starts
// and lands, easing, delay, loops, long frames, time scale, From and relative ends,
// callbacks (once, in order, killing and chaining from inside), dead targets, pausing
// and a routine waiting for it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tween/To.h"
#include "tween/TweenManager.h"
#include "tween/WaitForCompletion.h"

using namespace tween;

namespace {

// The tests count time in this step: 0.5 s is 30 frames, 0.25 s is 15. That is why a test can name
// the very frame in which a tween lands.
constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
protected:
    engine::Engine engine;
    float value = 0.0f;
    // Counts setter calls, not changes of value, so a test can tell a tween that stayed away from
    // one that wrote the same number again.
    int writes = 0;

    void Frames(int n) { engine.RunFrames(n, kFrame); }
    Tween FloatTo(float end, float duration) {
        return To([this] { return value; },
                  [this](float v) {
                      value = v;
                      ++writes;
                  },
                  end, duration);
    }
};

// Runs a function in its first Update: a tween made from game code in the middle of a frame.
class OnFirstUpdate : public engine::ComponentOf<OnFirstUpdate> {
public:
    std::function<void()> run;
    void Update() override {
        // The exchange empties run before the call, so the next Update finds nothing to do, and
        // the function being executed lives in a temporary that run no longer owns.
        if (run) std::exchange(run, nullptr)();
    }
};

// A component that owns a value, so a tween can be bound to its life.
class Holder : public engine::ComponentOf<Holder> {
public:
    float value = 0.0f;
};

class Waiter : public engine::ComponentOf<Waiter> {
public:
    std::vector<std::string> steps;
    // The handle is taken by value because a coroutine copies its parameters into its own frame. A
    // reference would dangle after the first suspension when the caller passes a temporary such as
    // Tween{}.
    engine::Routine WaitFor(Tween t) {
        steps.push_back("waiting");
        co_await WaitForCompletion(t);
        // The frame number recorded on resumption lets the test check when the wait ended, not
        // just that it did.
        steps.push_back("done@" + std::to_string(GetEngine().Time().frameCount));
    }
};

}  // namespace

TEST_F(TweenTest, HalfSecondTakesThirtyFramesAndLandsExactlyOnTheEnd) {
    value = 0.7f;
    Tween t = FloatTo(0.1f, 0.5f);  // 0.7 + (0.1 - 0.7) is not 0.1 in floats: the end must be set, not summed
    // One frame short of the end the value is 0.7 - 0.6 * 29/30 = 0.12, still above 0.1.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    EXPECT_GT(value, 0.1f);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 0.1f);
    int landed = writes;
    Frames(5);
    EXPECT_EQ(writes, landed) << "a finished tween leaves the value alone";
}

TEST_F(TweenTest, MadeDuringAFrameItStartsInTheNext) {
    Tween t;
    engine.CreateObject("spawner")->AddComponent<OnFirstUpdate>()->run = [&] { t = FloatTo(1.0f, 0.5f); };
    Frames(1);  // made in this frame's component updates, before the tween pass
    ASSERT_TRUE(t.IsActive());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    // The frame that made the tween does not count towards its 30, so 29 more leave it running and
    // the 31st frame overall ends it.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, EaseShapesTheWayAndIsChosenByEnumOrIndex) {
    struct Row {
        Ease ease;
        int index;  // -1: set by the enum
        float atHalf;
    };
    // Index 4 is InQuad, so it must match the enum row: 0.5 squared is 0.25. Index 29 is
    // OutBounce, whose second arc covers the halfway point: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 =
    // 0.765625.
    for (Row row : {Row{Ease::Linear, -1, 0.5f}, Row{Ease::InQuad, -1, 0.25f}, Row{Ease::Linear, 4, 0.25f},
                    Row{Ease::Linear, 29, 0.765625f}}) {
        value = 0.0f;
        Tween t = FloatTo(1.0f, 1.0f);
        if (row.index >= 0) t.SetEase(row.index);
        else t.SetEase(row.ease);
        Frames(30);
        EXPECT_NEAR(value, row.atHalf, 1e-4f) << EaseName(row.ease) << " index " << row.index;
        // The tween is only halfway here. Left alive, it would go on writing value alongside the
        // next row's tween.
        t.Kill();
    }
}

TEST_F(TweenTest, DelayLeavesTheTargetAloneAndReadsTheStartWhenItEnds) {
    Tween t = FloatTo(1.0f, 0.5f).SetDelay(0.25f);
    Frames(10);
    // After 10 of the 15 delay frames. Had the start been read when the tween was made, it would
    // be 0 and the later halfway check would see 0.5 instead of 0.75.
    value = 0.5f;  // someone else moves the value during the delay
    Frames(5);     // the delay ends in this frame's step exactly
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value, 0.75f, 1e-4f) << "halfway from where the value was when the delay ended";
    // 15 delay frames and 30 of movement make 45 in all; this brings the count to 44.
    Frames(14);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Row {
        LoopType type;
        int loops;
        int frames;  // a loop is 30 frames
        float expected;
        bool active;
    };
    // From 2 to 3; 40 frames is a third into the second loop.
    for (Row row : {
             Row{LoopType::Restart, 3, 40, 2.0f + 1.0f / 3, true},
             Row{LoopType::Restart, 3, 90, 3.0f, false},
             Row{LoopType::Yoyo, 2, 40, 2.0f + 2.0f / 3, true},  // on the way back
             Row{LoopType::Yoyo, 2, 60, 2.0f, false},            // an even count ends at the start
             Row{LoopType::Yoyo, 3, 90, 3.0f, false},
             Row{LoopType::Yoyo, -1, 100, 2.0f + 2.0f / 3, true},  // fourth loop, backwards
             Row{LoopType::Incremental, 3, 40, 3.0f + 1.0f / 3, true},
             Row{LoopType::Incremental, 3, 90, 5.0f, false},
             Row{LoopType::Incremental, -1, 160, 7.0f + 1.0f / 3, true},
         }) {
        // The endless rows (-1) are not killed, so each row runs in an engine of its own that goes
        // away together with v, the local both lambdas refer to.
        engine::Engine e;
        float v = 2.0f;
        Tween t = To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.5f).SetLoops(row.loops, row.type);
        e.RunFrames(row.frames, kFrame);
        // Ten frames into a loop is a third of the way. Incremental shifts each loop by the whole
        // change, so 160 frames are five full loops and a third: 2 + 5 + 1/3. Yoyo after 100
        // frames is a third of the way back from 3, at 2.667.
        EXPECT_NEAR(v, row.expected, 1e-4f) << int(row.type) << " x" << row.loops << " after " << row.frames;
        if (!row.active) {
            EXPECT_EQ(v, row.expected) << "a finished tween is exact";
        }
        EXPECT_EQ(t.IsActive(), row.active) << int(row.type) << " x" << row.loops;
    }
}

TEST_F(TweenTest, LongFramesNeverOvershootAndCarryIntoTheNextLoop) {
    Tween once = FloatTo(1.0f, 0.5f);
    float looped = 0.0f;
    Tween loops = To([&] { return looped; }, [&](float x) { looped = x; }, 1.0f, 0.2f).SetLoops(3);
    // The step has to stay within Time().maximumDeltaTime, or game time would advance by less than
    // 0.25 s and the sums below would not hold. The looping tween spends 0.2 s on its first loop
    // and has 0.05 of 0.2 s left over, a quarter of the second.
    engine.Tick(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_NEAR(looped, 0.25f, 1e-5f) << "0.05 s into the second loop";
    EXPECT_EQ(loops.CompletedLoops(), 1);
    engine.Tick(0.25);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(once.IsActive());
    EXPECT_NEAR(looped, 0.5f, 1e-5f) << "0.1 s into the third loop";
    EXPECT_EQ(loops.CompletedLoops(), 2);
    // 0.75 s is past the 0.6 s that three loops take; the excess is dropped and the value rests on
    // the end.
    engine.Tick(0.25);
    EXPECT_EQ(looped, 1.0f);
    EXPECT_FALSE(loops.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeNotRealTime) {
    float real = 0.0f;
    Tween game = FloatTo(1.0f, 0.5f);
    // SetUpdate(true) moves the tween to real time, so both tweens see the same 30 frames but only
    // this one advances while the scale is 0.
    Tween unscaled = To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f).SetUpdate(true);
    engine.Time().timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    engine.Time().timeScale = 1.0f;
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTest, AStallCountsFullyInRealTimeButCappedInGameTime) {
    float real = 0.0f;
    // The returned handles are dropped on purpose of the setup: a tween runs on without anyone
    // holding one.
    FloatTo(1.0f, 1.0f);
    To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetUpdate(true);
    engine.Tick(2.0);
    EXPECT_EQ(real, 1.0f);
    // A linear tween from 0 to 1 over one second has a value equal to its elapsed seconds, so the
    // value can be compared with the time cap directly.
    EXPECT_NEAR(value, engine.Time().maximumDeltaTime, 1e-5f);
}

TEST_F(TweenTest, FromSetsTheStartAtOnceAndRelativeAddsToTheStart) {
    value = 9.0f;
    FloatTo(1.0f, 0.5f).From(5.0f);
    EXPECT_EQ(value, 5.0f) << "From sets the start value at once";
    Frames(15);
    // Halfway from 5 to 1. Starting from the old 9 would have given 5 here.
    EXPECT_NEAR(value, 3.0f, 1e-4f);

    float v = 2.0f;
    Tween rel = To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.5f).SetRelative();
    Frames(30);
    // The end is 2 + 3, the start plus the given amount, not 3 itself.
    EXPECT_EQ(v, 5.0f);
    EXPECT_FALSE(rel.IsActive());

    engine::LogCapture log;
    float w = 0.0f;
    // A two-component start does not fit a float tween: it is reported in the log and w keeps its
    // 0 instead of jumping to 4.
    To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.5f).From(glm::vec2(4.0f, 4.0f));
    EXPECT_EQ(w, 0.0f);
    EXPECT_TRUE(log.Contains("does not match"));
}

TEST_F(TweenTest, CallbacksRunOnceInOrder) {
    std::vector<std::string> calls;
    Tween a = FloatTo(1.0f, 0.5f)
                  .OnComplete([&] { calls.push_back("a complete"); })
                  .OnKill([&] { calls.push_back("a kill"); });
    float v = 0.0f;
    Tween b = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
                  .OnComplete([&] { calls.push_back("b complete"); })
                  .OnKill([&] { calls.push_back("b kill"); });
    Frames(10);
    b.Kill();
    b.Kill(true);  // already over: nothing more
    EXPECT_NE(v, 1.0f) << "a plain kill leaves the value where it was";
    Frames(60);
    // The tween landed long ago, so a late Complete must add nothing to the list.
    a.Complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"b kill", "a complete", "a kill"}));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndEvenBeforeItStarted) {
    int completed = 0;
    Tween t = FloatTo(4.0f, 1.0f).SetDelay(1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completed; });
    Frames(1);
    t.Kill(true);
    // Each incremental loop adds 4, so three end at 4 * 3 = 12, although the delay has not even
    // run out.
    EXPECT_EQ(value, 12.0f) << "the end of the last loop";
    EXPECT_EQ(completed, 1);
    t.Complete();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CallbacksMayKillChainAndKillOthers) {
    // The first tween's completion kills itself (no-op), kills a tween that would have
    // completed in the same pass, and chains a new tween that starts in the next frame.
    float other = 0.0f, chained = 0.0f;
    int otherCompleted = 0;
    // Declared before the callback that captures them by reference, because victim and next
    // receive their tweens only later.
    Tween self, victim, next;
    self = FloatTo(1.0f, 0.5f).OnComplete([&] {
        self.Kill(true);
        victim.Kill();
        next = To([&] { return chained; }, [&](float x) { chained = x; }, 2.0f, 0.5f);
    });
    // Made second, so the test counts on it being stepped after self. It is killed before its 30th
    // step and stays near 29/30.
    victim = To([&] { return other; }, [&](float x) { other = x; }, 1.0f, 0.5f).OnComplete([&] { ++otherCompleted; });
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(otherCompleted, 0);
    EXPECT_LT(other, 1.0f);
    ASSERT_TRUE(next.IsActive());
    EXPECT_EQ(chained, 0.0f) << "made during the pass: waits for the next frame";
    Frames(30);
    EXPECT_EQ(chained, 2.0f);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    // Each call adds a different power of ten, so the sum alone tells which ones ran and how
    // often.
    int calls = 0;
    Tween game = DelayedCall(0.5f, [&] { ++calls; });
    Tween real = DelayedCall(0.5f, [&] { calls += 10; }, true);
    Tween killed = DelayedCall(0.1f, [&] { calls += 100; });
    killed.Kill();
    engine.Time().timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(calls, 10);
    engine.Time().timeScale = 1.0f;
    Frames(29);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(game.Elapsed(), 29 * kFrame, 1e-4);
    Frames(1);
    EXPECT_EQ(calls, 11);
    Frames(60);
    EXPECT_EQ(calls, 11);
}

TEST_F(TweenTest, TargetDestroyedMidTweenStopsSilently) {
    engine::Object* o = engine.CreateObject("fader");
    Holder* h = o->AddComponent<Holder>();
    int callbacks = 0;
    // The lambdas hold a bare pointer to the component; SetTarget is what ties the tween to its
    // life.
    Tween t = To([h] { return h->value; }, [h](float x) { h->value = x; }, 1.0f, 0.5f)
                  .SetTarget(*h)
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Frames(10);
    engine.Destroy(o);
    Frames(1);  // gone at the end of this frame
    Frames(30);  // a use of the freed holder would be caught by AddressSanitizer
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(callbacks, 0);
    // Completing would normally write the end value and call back, but here the write would go to
    // a destroyed component, so the call must do nothing.
    t.Kill(true);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    Tween t = FloatTo(1.0f, 0.5f);
    Frames(15);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    float held = value;
    Frames(60);
    EXPECT_EQ(value, held);
    t.Play();
    // The 15 frames played before the pause plus these 15 make the full 30; the 60 paused ones do
    // not count.
    Frames(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RoutineWaitsUntilTheTweenEnds) {
    Waiter* w = engine.CreateObject("waiter")->AddComponent<Waiter>();
    Tween completes = FloatTo(1.0f, 0.5f);
    w->StartRoutine(w->WaitFor(completes));
    Waiter* w2 = engine.CreateObject("waiter2")->AddComponent<Waiter>();
    float v = 0.0f;
    // Five seconds outlast the 35 frames of this test, so only the kill can end this wait.
    Tween killed = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 5.0f);
    w2->StartRoutine(w2->WaitFor(killed));
    Waiter* w3 = engine.CreateObject("waiter3")->AddComponent<Waiter>();
    // An empty handle counts as already over, so its routine must not hang.
    w3->StartRoutine(w3->WaitFor(Tween{}));
    Frames(10);
    // Killed between frames 10 and 11, so the routine goes on in frame 11.
    killed.Kill();
    Frames(25);
    // Completed in frame 30's tween pass; routines resume earlier in a frame, so in 31.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"waiting", "done@31"}));
    EXPECT_EQ(w2->steps, (std::vector<std::string>{"waiting", "done@11"}));
    EXPECT_EQ(w3->steps, (std::vector<std::string>{"waiting", "done@1"}));
}

TEST_F(TweenTest, EmptyHandleIsHarmless) {
    Tween none;
    // The setters hand back the handle even when it is empty, so a whole chain can run without a
    // check.
    none.SetEase(Ease::InQuad).SetDelay(1).SetLoops(-1).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0f);
    EXPECT_TRUE(none == Tween{});
    Tween t = FloatTo(1.0f, 1.0f);
    Tween copy = t;
    EXPECT_TRUE(copy == t);
    EXPECT_FALSE(copy == none);
    EXPECT_EQ(t.Duration(), 1.0f);
    // Duration(true) counts the loops, 3 * 1 s, and is infinite for an endless tween.
    EXPECT_EQ(t.SetLoops(3).Duration(true), 3.0f);
    EXPECT_TRUE(std::isinf(t.SetLoops(-1).Duration(true)));
}
