// The headless audio device driven by AudioSystem: it sees each voice from the frame it
// starts, counts an end in the very frame IsPlaying() turns false, and counts stops,
// including a destroyed source's.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/audio/WavFixtures.h"

using namespace engine;

namespace {

// Checks that the headless device's record of voices agrees with what the sources report. The
// tests put AudioSource components on objects, change them between frames and call Engine::Tick(),
// which lets the fixture's AudioSystem pass the voices on to the device; the assertions then read
// the device's lists and counters. Clips are built in memory, so their length in steps of kStep is
// known exactly.
constexpr double kStep = 1.0 / 60.0;

std::shared_ptr<AudioClip> Clip(const char* name, int frequency, int64_t frames) {
    return AudioClip::FromMemory(wavfix::MakeWav({frequency, 1, 16, frames}), name).clip;
}

class AudioHeadlessTest : public ::testing::Test {
protected:
    AudioHeadlessTest() : audio(engine, std::make_unique<HeadlessAudioDevice>()) {}
    HeadlessAudioDevice& Device() { return static_cast<HeadlessAudioDevice&>(audio.Device()); }
    // Must stay declared before audio, whose constructor takes it by name and would otherwise get
    // an engine not yet constructed.
    Engine engine;
    AudioSystem audio;
};

TEST_F(AudioHeadlessTest, EndIsMirroredInTheFrameTheSourceStopsPlaying) {
    auto* source = engine.CreateObject("voice")->AddComponent<AudioSource>();
    source->SetClip(Clip("hello", 48000, 24000));  // 0.5 s
    source->SetVolume(0.6f);
    engine.Tick(kStep);
    source->Play();
    int endedAt = -1;
    for (int frame = 1; frame <= 40 && endedAt < 0; ++frame) {
        engine.Tick(kStep);
        bool heard = !Device().Sounding().empty();
        ASSERT_EQ(heard, source->IsPlaying()) << "frame " << frame;
        if (heard) {
            EXPECT_FLOAT_EQ(Device().Sounding()[0].volume, 0.6f);
            // Play() comes before the tick, so frame 1 already stands at 1/60 s; the tolerance is
            // one sample at 48000 Hz.
            EXPECT_NEAR(Device().Sounding()[0].position, frame * kStep, 1.0 / 48000);
        }
        if (Device().Ended() == 1) endedAt = frame;
    }
    // 24000 frames at 48000 Hz last 0.5 s, which is 30 steps of 1/60 s.
    EXPECT_EQ(endedAt, 30);
    EXPECT_EQ(Device().Stopped(), 0);
    EXPECT_EQ(Device().StartedClips(), (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(Device().IsSilent());
}

TEST_F(AudioHeadlessTest, StopsAndDestroyedSourcesAreCountedAsStopped) {
    auto music = Clip("music", 8000, 8000);
    auto* a = engine.CreateObject("a")->AddComponent<AudioSource>();
    Object* bObject = engine.CreateObject("b");
    auto* b = bObject->AddComponent<AudioSource>();
    for (AudioSource* s : {a, b}) {
        s->SetClip(music);
        s->SetLoop(true);
        s->Play();
    }
    a->PlayOneShot(Clip("click", 8000, 800));
    engine.Tick(kStep);
    EXPECT_EQ(Device().Sounding().size(), 3u);
    a->Stop();
    engine.Tick(kStep);
    // Stop() ends the loop and the one-shot alike: click lasts 800 / 8000 = 0.1 s, so it was still
    // sounding after one step.
    EXPECT_EQ(Device().Stopped(), 2);
    engine.Destroy(bObject);
    engine.Tick(kStep);  // b goes at the end of this frame, after the mirror
    engine.Tick(kStep);
    EXPECT_EQ(Device().Stopped(), 3);
    EXPECT_TRUE(Device().Sounding().empty());
    EXPECT_EQ(Device().StartedClips(), (std::vector<std::string>{"music", "music", "click"}));
}

}  // namespace
