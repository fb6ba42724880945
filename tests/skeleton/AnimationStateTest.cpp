// Animation state: loop completions, a one-shot completion, events with their values,
// joining and leaving listeners and replacing entries from inside callbacks, clearing
// tracks and the return to the setup pose, several tracks.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

using namespace skeleton;

namespace {
// The keys are chosen so that the values come out by hand: "loop" turns the arm 90 degrees in one
// second, so 0.5 s gives 45. Its events are listed with the later one first, yet they must fire by
// time. "once" names no duration, and "still" has neither keys nor a duration.
const char* kData = R"({
  "format": "sketchory-skeleton 1",
  "name": "arm",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
  "skins": [{"name": "default", "attachments": [
    {"slot": "hand", "name": "open", "width": 1, "height": 1},
    {"slot": "hand", "name": "fist", "width": 1, "height": 1}]}],
  "events": [{"name": "tick", "int": 5}, {"name": "tock", "string": "t"}],
  "animations": [
    {"name": "loop", "duration": 1,
     "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}],
     "events": [{"time": 1, "name": "tock"}, {"time": 0.25, "name": "tick"}]},
    {"name": "once",
     "bones": [{"bone": "arm", "translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 2}]}],
     "slots": [{"slot": "hand", "attachment": [{"time": 0, "name": "fist"}]}],
     "events": [{"time": 0, "name": "tick", "int": 9}]},
    {"name": "still"}
  ]
})";

// Skeleton and state are built from one SkeletonData, since a state does not accept a skeleton
// made from other data. The two listeners join in SetUp, before any entry exists, so they hear the
// entries of every track.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = ReadSkeletonJson(kData, nullptr, "arm/skeleton.json");
        ASSERT_TRUE(r.Ok()) << r.error;
        data = r.value;
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
        state->complete.Join([this](TrackEntry& e) { journal.push_back("complete " + e.AnimationName()); });
        state->event.Join([this](TrackEntry&, const Event& ev) { journal.push_back(ev.data->name); });
    }
    // One frame of animation. Update moves the track times first, so that Apply poses the bones
    // for the new time; the world transforms come last because they depend on the pose just
    // applied.
    void Step(float delta) {
        state->Update(delta);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    // Events and completions share one list, so a comparison also checks their order relative to
    // each other.
    std::vector<std::string> journal;
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(AnimationStateTest, LoopingEntryCompletesAtTheEndOfEveryLoop) {
    auto entry = state->SetAnimation(0, "loop", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(state->GetCurrent(0), entry);
    EXPECT_EQ(entry->AnimationName(), "loop");
    Step(0.5f);
    EXPECT_EQ(journal, Lines{"tick"});
    EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 45, 1e-4);
    Step(0.5f);
    EXPECT_EQ(journal, (Lines{"tick", "tock", "complete loop"})) << "a key at the very end fires before the completion";
    Step(1.0f);
    EXPECT_EQ(journal, (Lines{"tick", "tock", "complete loop", "tick", "tock", "complete loop"}));
    EXPECT_EQ(entry->CompletedLoops(), 2);
    // At track time 2.0 the looped animation time has wrapped to 0 instead of standing at the
    // duration, 1.
    EXPECT_NEAR(entry->AnimationTime(), 0, 1e-6);

    // One long update passes two whole loops and part of a third.
    journal.clear();
    // Track time goes from 2.0 to 4.3: ticks at 2.25, 3.25 and 4.25, loop ends at 3 and 4, and 0.3
    // s left over, which is 27 degrees.
    Step(2.3f);
    EXPECT_EQ(journal, (Lines{"tick", "tock", "complete loop", "tick", "tock", "complete loop", "tick"}));
    EXPECT_EQ(entry->CompletedLoops(), 4);
    EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 0.3f * 90, 1e-3);
}

TEST_F(AnimationStateTest, OneShotCompletesOnceAndHoldsItsLastPose) {
    auto entry = state->SetAnimation(0, "once", false);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->GetAnimation().duration, 0.5f) << "duration defaults to the last key";
    Step(0.3f);
    EXPECT_EQ(journal, Lines{"tick"});
    EXPECT_EQ(skeleton->FindSlot("hand")->GetAttachment()->name, "fist");
    // This step goes from 0.3 to 0.6 and passes the end at 0.5; the next one must not complete the
    // entry again.
    Step(0.3f);
    Step(1.0f);
    EXPECT_EQ(journal, (Lines{"tick", "complete once"}));
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_TRUE(entry->IsCurrent()) << "a finished one-shot stays until replaced or cleared";
    // Translate keys are offsets from the setup pose: the arm rests at x = 1 and the last key adds
    // 2.
    EXPECT_NEAR(skeleton->FindBone("arm")->x, 1 + 2, 1e-5);
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
    // Track time runs on past the end, 0.3 + 0.3 + 1.0, while the animation time above is held at
    // the duration.
    EXPECT_FLOAT_EQ(entry->TrackTime(), 1.6f);

    // An animation without keys completes at once when played once, every update when looped.
    state->SetAnimation(0, "still", false);
    journal.clear();
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(journal, Lines{"complete still"});
    state->SetAnimation(0, "still", true);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(journal, (Lines{"complete still", "complete still", "complete still"}));
}

TEST_F(AnimationStateTest, EventsCarryTheirValuesToEntryAndStateListeners) {
    std::vector<std::string> order;
    std::vector<Event> heard;
    // Played once, so the 2 s step below gives each event a single time although it is twice the
    // duration.
    auto entry = state->SetAnimation(0, "loop", false);
    entry->event.Join([&](TrackEntry& e, const Event& ev) {
        // The entry is captured by reference, so its listener does not hold a shared pointer to
        // the entry that owns it.
        EXPECT_EQ(&e, entry.get());
        order.push_back("entry");
        heard.push_back(ev);
    });
    state->event.Join([&](TrackEntry&, const Event&) { order.push_back("state"); });
    Step(2.0f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].data->name, "tick");
    EXPECT_EQ(heard[0].intValue, 5) << "the definition's value when the key gives none";
    EXPECT_FLOAT_EQ(heard[0].time, 0.25f);
    EXPECT_EQ(heard[1].stringValue, "t");
    EXPECT_EQ(order, (Lines{"entry", "state", "entry", "state"}));

    heard.clear();
    // Entry listeners belong to their entry, so the replacement needs one of its own. Its key lies
    // at time 0, which even a 0.01 s step passes.
    entry = state->SetAnimation(0, "once", false);
    entry->event.Join([&](TrackEntry&, const Event& ev) { heard.push_back(ev); });
    Step(0.01f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].intValue, 9) << "the key's own value";
}

TEST_F(AnimationStateTest, ListenersMayJoinLeaveAndReplaceEntriesFromCallbacks) {
    auto entry = state->SetAnimation(0, "loop", true);
    int once = 0, late = 0, ends = 0;
    // Declared before Join because the callback needs the id that Join returns; it is read only
    // when the callback runs, after the assignment.
    engine::ListenerId self = 0;
    self = entry->complete.Join([&](TrackEntry& e) {
        ++once;
        e.complete.Leave(self);
        e.complete.Join([&](TrackEntry&) { ++late; });
    });
    Step(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(late, 0) << "a listener joined during a raise hears from the next one on";
    Step(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(late, 1);

    // Replacing the entry from its own completion: it ends at once and says nothing more,
    // although this update also passed its next event keys.
    journal.clear();
    std::shared_ptr<TrackEntry> next;
    entry->end.Join([&](TrackEntry& e) {
        ++ends;
        EXPECT_FALSE(e.IsCurrent());
    });
    // The entry's listeners run before the state's, so the replacement happens before the state
    // would hear this completion.
    entry->complete.Join([&](TrackEntry&) { next = state->SetAnimation(0, "once", false); });
    // Track time would go from 2.0 to 3.5: tick at 2.25 and tock at 3.0 are heard, then the
    // completion at 3.0 replaces the entry and the tick at 3.25 is dropped.
    Step(1.5f);
    EXPECT_EQ(journal, (Lines{"tick", "tock"})) << "the state heard neither the replaced entry's completion nor its later keys";
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(state->GetCurrent(0), next);
    EXPECT_FALSE(entry->IsCurrent());
    EXPECT_FLOAT_EQ(next->TrackTime(), 0) << "the new entry starts with the next update";
    // 0.6 s covers all of "once", so its event at 0 and its completion at 0.5 come in the same
    // step.
    Step(0.6f);
    EXPECT_EQ(journal, (Lines{"tick", "tock", "tick", "complete once"}));
}

TEST_F(AnimationStateTest, ClearingReturnsKeyedPropertiesToTheSetupPose) {
    int ended = 0;
    state->end.Join([&](TrackEntry&) { ++ended; });
    // The two animations key different properties, x and attachment against rotation, so neither
    // track hides the other. After 0.25 s, x is 1 + 2 x 0.25 / 0.5 = 2.
    state->SetAnimation(0, "once", false);
    state->SetAnimation(1, "loop", true);
    Step(0.25f);
    EXPECT_NEAR(skeleton->FindBone("arm")->x, 2, 1e-5);
    EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 22.5f, 1e-4);
    EXPECT_EQ(skeleton->FindSlot("hand")->GetAttachment()->name, "fist");
    state->ClearTracks();
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    EXPECT_EQ(state->GetCurrent(1), nullptr);
    Step(0.25f);
    EXPECT_FLOAT_EQ(skeleton->FindBone("arm")->x, 1);
    EXPECT_FLOAT_EQ(skeleton->FindBone("arm")->rotation, 0);
    EXPECT_EQ(skeleton->FindSlot("hand")->GetAttachment()->name, "open");
    // The one tick is the key of "once" at time 0. The tick of "loop" sits at exactly 0.25, where
    // the first step stopped; such a key waits for the next update, and clearing came before it.
    EXPECT_EQ(journal, Lines{"tick"}) << "nothing fires once cleared";
    state->ClearTrack(5);  // beyond the tracks: nothing to do
}

TEST_F(AnimationStateTest, LaterTracksOverrideAndTimeScalesMultiply) {
    state->SetAnimation(0, "loop", true);
    auto top = state->SetAnimation(2, "loop", true);
    top->timeScale = 0.5f;
    state->timeScale = 2;
    // The count reaches up to the highest track used, so the skipped track 1 is included and holds
    // no entry.
    EXPECT_EQ(state->TrackCount(), 3);
    EXPECT_EQ(state->GetCurrent(1), nullptr);
    Step(0.2f);
    // Track 2 has played 0.2 x 2 x 0.5 = 0.2 s and wins over track 0 (0.4 s).
    EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 18, 1e-4);
    EXPECT_FLOAT_EQ(state->GetCurrent(0)->TrackTime(), 0.4f);
}

TEST_F(AnimationStateTest, UnknownNamesAndTracksAreRefused) {
    engine::LogCapture log;
    EXPECT_EQ(state->SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains("no animation \"dance\""));
    EXPECT_EQ(state->SetAnimation(-1, "loop", true), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1. A refused call also leaves no empty track behind,
    // as the count below shows.
    EXPECT_EQ(state->SetAnimation(AnimationState::kMaxTracks, "loop", true), nullptr);
    EXPECT_EQ(state->TrackCount(), 0);

    auto other = ReadSkeletonJson(R"({"format": "sketchory-skeleton 1", "bones": [{"name": "root"}]})", nullptr, "x");
    ASSERT_TRUE(other.Ok());
    Skeleton stranger(other.value);
    // "loop" turns the bone "arm", which the other skeleton does not have; applying it is answered
    // with a log message.
    state->SetAnimation(0, "loop", true);
    state->Update(0.5f);
    state->Apply(stranger);
    EXPECT_TRUE(log.Contains("applied to a skeleton of other data"));
}
