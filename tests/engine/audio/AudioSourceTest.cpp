// Source playback on the frame loop's real clock at a fixed 1/60 s step: when a clip
// stops being played, looping, mute, stop, pause, one-shots, disabling and destruction,
// and the voice list handed to a device.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/WavFixtures.h"

using namespace engine;

namespace {

// One frame of the simulated loop. The frame counts expected below are clip seconds times 60,
// rounded up.
constexpr double kStep = 1.0 / 60.0;

// Makes a 16-bit mono clip in memory. A failure is reported with EXPECT, since ASSERT cannot be
// used in a function that returns a value; the caller then gets whatever clip the load result
// holds.
std::shared_ptr<AudioClip> WavClip(int frequency, int64_t frames, const char* name = "clip") {
    AudioClipLoad r = AudioClip::FromMemory(wavfix::MakeWav({frequency, 1, 16, frames}), name);
    EXPECT_TRUE(r) << r.message;
    return r.clip;
}

// Gives each test its own engine with one source on an object called voice. The source is a plain
// pointer to a component owned by the engine, so it is valid only as long as its object is.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Tick(kStep);  // start away from time 0
        source = engine.CreateObject("voice")->AddComponent<AudioSource>();
    }
    // Frames ticked until the source stops playing; -1 when it still plays after `limit`.
    int FramesUntilSilent(AudioSource& s, int limit = 1000) {
        // Already silent means 0 with no tick, which is the result expected for an empty clip.
        if (!s.IsPlaying()) return 0;
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Tick(kStep);
            if (!s.IsPlaying()) return frame;
        }
        // The limit turns a source that never stops into a failed comparison instead of an endless
        // test.
        return -1;
    }
    // Collecting is not a mere look: an ended voice is handed out once and then dropped, so an
    // additional call in a test can change what the next one returns.
    std::vector<AudioVoice> Voices() {
        std::vector<AudioVoice> v;
        AudioSource::CollectVoices(engine, v);
        return v;
    }
    Engine engine;
    AudioSource* source = nullptr;
};

// For 10000 frames at 44100 the clip lasts 13.6 steps, so silentAfter is 14.
struct LengthRow {
    int frequency;
    int64_t frames;
    int silentAfter;  // frames of 1/60 s after which IsPlaying() is false
};

// Joins the shared fixture with gtest's parameter interface, so that the rows can use the same
// engine, source and helpers.
class ClipEndTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthRow> {};

TEST_P(ClipEndTest, IsPlayingTurnsFalseOnTheFrameTheLengthHasPassed) {
    const LengthRow& row = GetParam();
    source->SetClip(WavClip(row.frequency, row.frames));
    source->Play();
    // The empty clip has silentAfter 0 and must not count as playing even directly after Play.
    EXPECT_EQ(source->IsPlaying(), row.silentAfter > 0);
    EXPECT_EQ(source->Time(), 0.0);
    EXPECT_EQ(FramesUntilSilent(*source), row.silentAfter);
    // The position goes back to 0 once the clip has ended, rather than staying at its length.
    EXPECT_EQ(source->Time(), 0.0);
}

// In the third row, twenty additions of 1/60 need not add up to exactly 1/3. A strict comparison
// could end that clip one frame late, at 21, so the row guards the rounding.
INSTANTIATE_TEST_SUITE_P(Rows, ClipEndTest,
                         ::testing::Values(LengthRow{48000, 24000, 30},  // 0.5 s: exactly 30 steps
                                           LengthRow{44100, 44100, 60},  // 1 s
                                           LengthRow{22050, 7350, 20},   // 1/3 s: steps summed in floating point
                                           LengthRow{44100, 10000, 14},  // 0.2268 s: ends between frames 13 and 14
                                           LengthRow{8000, 1, 1},        // one sample
                                           LengthRow{16000, 0, 0}));     // empty clip never plays

TEST_F(AudioSourceTest, TimeFollowsRealTimeEvenWhenGameTimeIsStopped) {
    source->SetClip(WavClip(48000, 48000));
    // Stops game time completely. The source has to advance all the same.
    engine.Time().timeScale = 0.0f;
    source->Play();
    for (int i = 0; i < 15; ++i) engine.Tick(kStep);
    // 15 steps are 0.25 s, allowed to be off by one sample. Of the 60 steps in the 1 s clip, 45
    // remain.
    EXPECT_NEAR(source->Time(), 0.25, 1.0 / 48000);
    EXPECT_EQ(FramesUntilSilent(*source), 45);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsTime) {
    source->SetClip(WavClip(48000, 12000));  // 0.25 s
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 40; ++i) engine.Tick(kStep);  // 0.6667 s: third pass, 0.1667 s in
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 40 * kStep - 0.5, 1.0 / 48000);
    // Looping switched off in mid-pass: this pass still plays to its end at 0.75 s.
    source->SetLoop(false);
    // 0.75 s is step 45, and 40 have been ticked already.
    EXPECT_EQ(FramesUntilSilent(*source), 5);
}

// An unmuted twin with the same clip, volume and start serves as the reference, and the two are
// compared after each frame.
TEST_F(AudioSourceTest, MuteSilencesButKeepsTiming) {
    auto clip = WavClip(22050, 11025);
    AudioSource* twin = engine.CreateObject("twin")->AddComponent<AudioSource>();
    for (AudioSource* s : {source, twin}) {
        s->SetClip(clip);
        s->SetVolume(0.5f);
        s->Play();
    }
    source->SetMute(true);
    // The clip lasts 0.5 s, or 30 steps, so 31 frames also cover the moment when both end.
    for (int frame = 1; frame <= 31; ++frame) {
        engine.Tick(kStep);
        ASSERT_EQ(source->IsPlaying(), twin->IsPlaying()) << "frame " << frame;
        // Exact equality is fair here, as both sources started together and follow the same clock.
        ASSERT_EQ(source->Time(), twin->Time());
        if (frame == 10) {
            auto voices = Voices();
            ASSERT_EQ(voices.size(), 2u);
            // A muted source stays in the voice list with volume 0 instead of disappearing.
            EXPECT_EQ(voices[0].volume, 0.0f);
            EXPECT_EQ(voices[1].volume, 0.5f);
        }
    }
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopPlayAgainAndChangingTheClip) {
    auto clip = WavClip(8000, 4000);  // 0.5 s
    source->SetClip(clip);
    source->Play();
    for (int i = 0; i < 12; ++i) engine.Tick(kStep);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
    // Stop removes the voice at once, unlike a clip that runs out, which is still reported one
    // last time as ended.
    EXPECT_TRUE(Voices().empty());

    source->Play();
    for (int i = 0; i < 20; ++i) engine.Tick(kStep);
    source->Play();  // restarts from the beginning: a full 0.5 s from here
    EXPECT_EQ(source->Time(), 0.0);
    // Had the second Play been ignored, only 10 of the 30 steps would be left.
    EXPECT_EQ(FramesUntilSilent(*source), 30);

    source->Play();
    source->SetClip(clip);  // the same clip: keeps playing
    EXPECT_TRUE(source->IsPlaying());
    // A different clip stops playback, and the new one does not start by itself.
    source->SetClip(WavClip(8000, 800));
    EXPECT_FALSE(source->IsPlaying());
}

// With 10 steps played, 20 paused and 20 played after resuming, the clip ends 50 steps after Play
// instead of 30.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndDelaysTheEnd) {
    source->SetClip(WavClip(48000, 24000));  // 0.5 s
    source->Play();
    for (int i = 0; i < 10; ++i) engine.Tick(kStep);
    source->Pause();
    for (int i = 0; i < 20; ++i) engine.Tick(kStep);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_NEAR(source->Time(), 10 * kStep, 1.0 / 48000);
    auto voices = Voices();
    // A paused source counts as not playing, yet its voice remains in the list, marked as paused.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].paused);
    source->UnPause();
    EXPECT_EQ(FramesUntilSilent(*source), 20);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    auto music = WavClip(8000, 8000);  // 1 s
    auto click = WavClip(8000, 800, "click");  // 0.1 s
    source->SetClip(music);
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
    auto voices = Voices();
    // The source's own clip comes first, followed by the one-shots in the order they were started.
    ASSERT_EQ(voices.size(), 3u);
    // A one-shot's volume is multiplied by the source's: 0.8 x 0.5 = 0.4. Without a second
    // argument the factor is 1, which leaves 0.8.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.8f);
    EXPECT_LT(voices[0].id, voices[1].id);

    for (int i = 0; i < 6; ++i) engine.Tick(kStep);  // 0.1 s: the clicks have run out
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_TRUE(source->IsPlaying());

    // A new one-shot is needed because the earlier clicks have already run out. Stop must end it
    // together with the music.
    source->PlayOneShot(click);
    source->Stop();
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_TRUE(Voices().empty());

    // A one-shot alone does not make the source "playing".
    source->PlayOneShot(click);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 1);
}

TEST_F(AudioSourceTest, EndedVoicesAreReportedOnceThenForgotten) {
    source->SetClip(WavClip(8000, 800));  // 0.1 s
    source->Play();
    uint64_t first = Voices().at(0).id;
    // Five steps are 0.083 s, just short of the clip's 0.1 s, so the voice is still a normal
    // entry. The sixth step reaches the end.
    for (int i = 0; i < 5; ++i) engine.Tick(kStep);
    ASSERT_EQ(Voices().size(), 1u);
    engine.Tick(kStep);
    auto last = Voices();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(last[0].ended);
    // The final report gives the full clip length as position, although the source's own Time()
    // returns to 0 at the end.
    EXPECT_DOUBLE_EQ(last[0].position, 0.1);
    // The call above used up the final report.
    EXPECT_TRUE(Voices().empty());
    source->Play();
    EXPECT_GT(Voices().at(0).id, first) << "every Play is a new voice";
}

// Covers three ways to lose playback in turn: deactivating the object, disabling the component,
// and destroying the parent.
TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndDisabledSourcesDoNotStart) {
    auto clip = WavClip(8000, 8000);
    source->SetClip(clip);
    source->Play();
    source->PlayOneShot(clip);
    source->GetObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 0);

    LogCapture log;
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Two refused calls to Play give one message, so a game that calls it every frame does not
    // flood the log.
    EXPECT_EQ(log.Count("is disabled or inactive"), 1u);

    source->GetObject().SetActive(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying()) << "re-enabling does not resume";

    // Destroyed with its parent: gone from the voice list by the end of the frame.
    Object* parent = engine.CreateObject("holder");
    source->GetObject().SetParent(parent);
    source->Play();
    ASSERT_EQ(Voices().size(), 1u);
    // The source goes with its parent, so the pointer must not be used from here on; the last
    // check looks at the voice list alone.
    engine.Destroy(parent);
    engine.Tick(kStep);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsNotThePlayback) {
    source->SetClip(WavClip(8000, 8000));
    source->SetVolume(0.3f);
    source->SetLoop(true);
    source->SetMute(true);
    source->Play();
    // The copy is made while the original is playing, so that any playback state carried over
    // would show in the checks below.
    Object* copy = engine.Instantiate(source->GetObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // Both components refer to the same clip object.
    EXPECT_EQ(c->Clip(), source->Clip());
    EXPECT_FLOAT_EQ(c->Volume(), 0.3f);
    EXPECT_TRUE(c->Looping());
    EXPECT_TRUE(c->Muted());
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndPlayWithoutAClipDoesNothing) {
    source->SetVolume(1.7f);
    // The clamp lands exactly on the limit, so plain equality is enough.
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-0.2f);
    EXPECT_EQ(source->Volume(), 0.0f);
    // Without a clip, Play creates no voice and the length reads as 0.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ClipLength(), 0.0);
    EXPECT_TRUE(Voices().empty());
}

}  // namespace
