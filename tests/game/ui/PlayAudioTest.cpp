// The voice player: praise lines in turn, colour names by exact name.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "game/ui/PlayAudio.h"

using namespace Quillby::Sketchory;

TEST(PlayAudioTest, PraiseInTurnAndColoursByExactName) {
    engine::Engine e;
    engine::Object* cam = e.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::AudioSource>();
    auto* voice = cam->AddComponent<PlayAudio>();
    auto clip = [](const char* name) { return engine::AudioClip::FromSamples(name, 8000, 1, std::vector<int16_t>(800, 1)); };
    for (const char* n : {"p0", "p1", "p2", "p3"}) voice->appreciationAudioClips.push_back(clip(n));
    voice->Multi = clip("rainbow");
    ASSERT_EQ(PlayAudio::OfMainCamera(), voice);
    EXPECT_EQ(PlayAudio::Instance(), voice);
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i) {
        voice->playRandomAppreciationAudio();
        played.push_back(voice->audio->Clip()->Name());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"p0", "p1", "p2", "p3", "p0"}));
    voice->StopAudio();
    voice->SelectColorSound("red");
    EXPECT_FALSE(voice->IsPlaying()) << "names are case-sensitive";
    voice->SelectColorSound("Multi");
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(voice->audio->Clip()->Name(), "rainbow");
}
