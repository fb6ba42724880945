// Step routines: waits in game time and real time, frames, end of frame, conditions,
// stopping by handle, by the routine itself and by the owner going away.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Checks when coroutines owned by a component resume and what ends them. Host's routines append a
// word to steps at each stage, so the tests read the order of scheduling from that vector.
// StartRoutine runs a body up to its first wait and returns a handle; after that the engine's
// frames resume it until it finishes, throws or is stopped, or until its owner is disabled,
// deactivated or destroyed.
class Host : public ComponentOf<Host> {
public:
    std::vector<std::string> steps;
    bool flag = false;
    RoutineHandle self;

    // The number of steps tells the state: one while the wait lasts, two once it is over.
    Routine Waits(bool real, float seconds) {
        steps.push_back("begin");
        if (real) co_await WaitRealSeconds{seconds};
        else co_await WaitSeconds{seconds};
        steps.push_back("end");
    }
    Routine Frames() {
        steps.push_back("f0");
        co_await NextFrame{};
        steps.push_back("f1");
        co_await EndOfFrame{};
        steps.push_back("eof");
        // The condition reads the member through this whenever it is evaluated, so a test can set
        // flag between two ticks and have the routine go on in the next.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
    Routine Restarting() {
        steps.push_back("cycle");
        co_await NextFrame{};
        self.Stop();  // like a cycle that restarts itself: stop this one, start the next
        // The replacement runs inside this call up to its own NextFrame, so its "cycle" lands
        // before this routine's "after-stop". That wait also keeps the restarts to one a frame;
        // without it the calls would nest without end.
        self = StartRoutine(Restarting());
        steps.push_back("after-stop");  // runs on until the next wait, then the frame is freed
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        // Waiting first makes the exception rise while the engine resumes the routine in a frame,
        // not inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    bool noteLate = false;
    void LateUpdate() override {
        if (noteLate) steps.push_back("late");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order declared, so engine must stay above host, whose
    // initialiser uses it.
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, GameAndRealWaitsUnderTimeScaleZero) {
    struct Row {
        bool real;
        float timeScale;
        bool endsWithinTwoSeconds;
    };
    // The 120 frames make 2 s of real time against a wait of 1.5 s. At scale 1 that is 2 game
    // seconds, at 0.5 only 1 and at 0 none, so the game waits in the last two cases don't end,
    // while the real wait ignores the scale.
    for (Row row : {Row{false, 1.0f, true}, Row{false, 0.0f, false}, Row{true, 0.0f, true}, Row{false, 0.5f, false}}) {
        // A separate engine for each row keeps the time scale and the elapsed time of one row out
        // of the next.
        Engine e;
        Host* h = e.CreateObject("h")->AddComponent<Host>();
        e.Time().timeScale = row.timeScale;
        h->StartRoutine(h->Waits(row.real, 1.5f));
        e.RunFrames(120, 1 / 60.0);
        bool ended = h->steps.size() == 2;
        EXPECT_EQ(ended, row.endsWithinTwoSeconds) << "real=" << row.real << " scale=" << row.timeScale;
    }
}

TEST_F(RoutineTest, GameWaitEndsOnTheFirstFrameAtOrPastTheTime) {
    host->StartRoutine(host->Waits(false, 0.5f));
    // 29 frames are about 0.483 s and 31 about 0.517 s. Frame 30 falls right on 0.5 s, where
    // rounding could tip it either way, so neither check is made there.
    engine.RunFrames(29, 1 / 60.0);
    EXPECT_EQ(host->steps.size(), 1u);
    engine.RunFrames(2, 1 / 60.0);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, FrameEndOfFrameAndConditionWaits) {
    host->noteLate = true;
    host->StartRoutine(host->Frames());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0"})) << "a routine runs at once up to its first wait";
    engine.Tick(0.016);
    // Resumed after Update, before LateUpdate; end of frame after LateUpdate.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0", "f1", "late", "eof"}));
    host->flag = true;
    engine.Tick(0.016);
    EXPECT_EQ(host->steps.back(), "late");
    // In the second tick the condition is met before LateUpdate, so "flag" stands just ahead of
    // "late".
    EXPECT_EQ(host->steps[host->steps.size() - 2], "flag");
}

TEST_F(RoutineTest, StoppedWhenOwnerDisabledOrDestroyed) {
    RoutineHandle a = host->StartRoutine(host->Forever());
    engine.RunFrames(2, 0.016);
    host->SetEnabled(false);
    // Checked without a tick in between: disabling the component must end its routines at once, as
    // deactivating its object must below.
    EXPECT_FALSE(a.IsRunning());
    host->SetEnabled(true);
    RoutineHandle b = host->StartRoutine(host->Forever());
    host->GetObject().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    host->GetObject().SetActive(true);
    RoutineHandle c = host->StartRoutine(host->Forever());
    engine.Destroy(&host->GetObject());
    // After Destroy the tick runs before the handle is checked, and the count that follows shows
    // that none of the three routines is still held.
    engine.Tick(0.016);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
    RoutineHandle a = host->StartRoutine(host->Forever());
    a.Stop();
    // Stopping a routine that has already ended must do no harm. The single "tick" counted below
    // was pushed by StartRoutine itself, before the first Stop.
    a.Stop();
    engine.RunFrames(3, 0.016);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "tick"), 1);

    host->steps.clear();
    host->self = host->StartRoutine(host->Restarting());
    engine.RunFrames(3, 0.016);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "never"), 0);
    // One cycle comes from the start and one from each of the three frames, which makes 4.
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "cycle"), 4);
    // Each restart leaves a stopped routine behind; a count of 1 shows that those were released
    // and only the newest replacement remains.
    EXPECT_EQ(engine.Routines().LiveCount(), 1u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    RoutineHandle bad = host->StartRoutine(host->Throws());
    RoutineHandle good = host->StartRoutine(host->Forever());
    engine.RunFrames(3, 0.016);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
    struct Waiter : ComponentOf<Waiter> {
        bool done = false;
        Routine Outer(RoutineHandle inner) {
            co_await inner;
            done = true;
        }
    };
    auto* w = host->GetObject().AddComponent<Waiter>();
    RoutineHandle inner = host->StartRoutine(host->Waits(false, 0.1f));
    w->StartRoutine(w->Outer(inner));
    // Five frames are about 0.083 s, short of the 0.1 s wait. Ten are about 0.167 s, which leaves
    // a few frames to spare for the outer routine to be resumed after the inner one ends.
    engine.RunFrames(5, 1 / 60.0);
    EXPECT_FALSE(w->done);
    engine.RunFrames(5, 1 / 60.0);
    EXPECT_TRUE(w->done);
}
