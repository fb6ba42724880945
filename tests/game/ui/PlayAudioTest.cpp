// The voice and effect player: praise lines in turn, colours by exact name, selection
// voices 0 to 9, tool sounds on their own sources beside the voice, the delayed second
// start line; the sound switch's stored value; a selection tile speaking once per pass.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacter.h"
#include "game/ui/PlayAudio.h"
#include "game/ui/SwitchHandler.h"
#include "game/ui/btnscrollAudio.h"

using namespace Quillby::Sketchory;

namespace {
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, int frames = 800) {
    return engine::AudioClip::FromSamples(name, 8000, 1, std::vector<int16_t>(size_t(frames), 1));
}

struct Player {
    engine::Engine e;
    PlayAudio* voice = nullptr;
    Player() {
        engine::Object* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::AudioSource>();
        voice = cam->AddComponent<PlayAudio>();
    }
    std::string Playing() const { return voice->IsPlaying() ? voice->audio->Clip()->Name() : ""; }
};
}  // namespace

TEST(PlayAudioTest, PraiseInTurnAndColoursByExactName) {
    Player p;
    PlayAudio* voice = p.voice;
    for (const char* n : {"p0", "p1", "p2", "p3"}) voice->appreciationAudioClips.push_back(Clip(n));
    voice->Multi = Clip("rainbow");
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
    EXPECT_EQ(p.Playing(), "rainbow");

    voice->appreciationAudioClips = {Clip("only")};
    voice->playRandomAppreciationAudio();
    voice->playRandomAppreciationAudio();
    EXPECT_EQ(p.Playing(), "only") << "a one-clip list plays the same clip again";
}

TEST(PlayAudioTest, SelectionVoicesEffectsAndTheSecondStartLine) {
    Player p;
    PlayAudio* v = p.voice;
    PlayAudio::Clip* selection[] = {&v->SelectionIndex0Voice, &v->SelectionIndex1Voice, &v->SelectionIndex2Voice,
                                    &v->SelectionIndex3Voice, &v->SelectionIndex4Voice, &v->SelectionIndex5Voice,
                                    &v->SelectionIndex6Voice, &v->SelectionIndex7Voice, &v->SelectionIndex8Voice,
                                    &v->SelectionIndex9Voice};
    for (int i = 0; i < 10; ++i) *selection[i] = Clip("s" + std::to_string(i));
    for (int i = 0; i < 10; ++i) {
        v->SelectionSwitchingSounds(i);
        EXPECT_EQ(p.Playing(), "s" + std::to_string(i));
    }
    v->StopAudio();
    for (int i : {-1, 10}) {
        v->SelectionSwitchingSounds(i);
        EXPECT_EQ(p.Playing(), "") << i << " plays nothing";
    }

    v->singleClick = Clip("click");
    v->rewind = Clip("rewind");
    v->pageSlide = Clip("slide");
    const std::pair<void (PlayAudio::*)(), const char*> effects[] = {
        {&PlayAudio::OnSingleClick, "click"}, {&PlayAudio::OnRewind, "rewind"}, {&PlayAudio::OnPageSlide, "slide"}};
    for (auto [op, name] : effects) {
        (v->*op)();
        EXPECT_EQ(p.Playing(), name);
    }

    // The second line comes 7 s of game time after the first and cuts nothing short.
    v->startingVoice1 = Clip("start1", 8000);  // one second
    v->startingVoice2 = Clip("start2", 8000);
    v->OnStartOfGame();
    EXPECT_EQ(p.Playing(), "start1");
    p.e.RunFrames(6 * 60, 1 / 60.0);
    EXPECT_EQ(p.Playing(), "");
    p.e.RunFrames(62, 1 / 60.0);
    EXPECT_EQ(p.Playing(), "start2");
}

TEST(PlayAudioTest, ToolSoundsStartTheirOwnSourcesBesideTheVoice) {
    Player p;
    PlayAudio* v = p.voice;
    engine::AudioSource* PlayAudio::*sources[] = {&PlayAudio::pencil, &PlayAudio::marker, &PlayAudio::roller,
                                                  &PlayAudio::bucket, &PlayAudio::sticker, &PlayAudio::eraser};
    const char* tools[] = {"Pencil", "Brush", "Roller", "Bucket", "Sticker", "Eraser"};
    for (size_t i = 0; i < 6; ++i) {
        engine::Object* o = p.e.CreateObject(tools[i]);
        auto* s = o->AddComponent<engine::AudioSource>();
        s->SetClip(Clip(std::string(tools[i]) + "-sound"));
        v->*sources[i] = s;
    }
    v->red = Clip("red");
    v->SelectColorSound("Red");
    for (size_t i = 0; i < 6; ++i) {
        v->SelectToolSound(tools[i]);
        for (size_t j = 0; j < 6; ++j) EXPECT_EQ((v->*sources[j])->IsPlaying(), j <= i) << tools[i] << " started " << tools[j];
    }
    EXPECT_EQ(p.Playing(), "red") << "the voice goes on under the tool sounds";
    for (size_t j = 0; j < 6; ++j) (v->*sources[j])->Stop();
    v->SelectToolSound("pencil");
    v->SelectToolSound("Marker");
    for (size_t j = 0; j < 6; ++j) EXPECT_FALSE((v->*sources[j])->IsPlaying()) << "unknown tool names start nothing";

    v->TempSelectionSetting();
    EXPECT_EQ(p.e.Prefs().GetInt("TestSelection"), 1);
    v->TempSelectionSetting();
    EXPECT_EQ(p.e.Prefs().GetInt("TestSelection"), 0);
}

// The switch as the settings show it: absent means on; a press stores its value only when
// the knob's slide is over; a press during a slide reads the knob where it is.
TEST(SwitchHandlerTest, SoundSwitchIsStoredAndRestored) {
    struct Case {
        const char* what;
        int stored;         // -1: absent
        int framesBefore;   // frames between the first frame and the press
        int expectStored;   // after the press has settled
        float restX;        // knob after the start, before any press
    };
    const Case cases[] = {
        {"absent shows on, a press turns it off", -1, 20, 1, 17},
        {"on (2) turns off", 2, 20, 1, 17},
        {"off (1) turns on", 1, 20, 2, -17},
        // Pressed three frames into the opening slide from 0 towards -17: x > -14, so
        // the knob counts as on and the press turns it off again.
        {"off, pressed mid-slide", 1, 3, 1, -17},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        if (c.stored >= 0) e.Prefs().SetInt("AudioSetiings", c.stored);
        engine::Object* knob = e.CreateObject("knob");
        auto* image = knob->AddComponent<engine::Image>();
        auto* sw = e.CreateObject("AudioSwitch")->AddComponent<SwitchHandler>();
        sw->switchBtn = knob;
        auto on = std::make_shared<engine::Sprite>(), off = std::make_shared<engine::Sprite>();
        sw->ToggleOn = on;
        sw->ToggleOff = off;
        e.Tick(1 / 60.0);
        EXPECT_EQ(image->sprite, c.restX > 0 ? on : off) << c.what;
        e.RunFrames(c.framesBefore, 1 / 60.0);
        if (c.framesBefore >= 20) {
            EXPECT_FLOAT_EQ(knob->GetTransform().LocalPosition().x, c.restX) << c.what;
        }
        const int before = e.Prefs().GetInt("AudioSetiings", -1);
        sw->OnSwitchButtonClicked();
        e.RunFrames(6, 1 / 60.0);
        EXPECT_EQ(e.Prefs().GetInt("AudioSetiings", -1), before) << c.what << ": not stored before the slide ends";
        e.RunFrames(10, 1 / 60.0);
        EXPECT_EQ(e.Prefs().GetInt("AudioSetiings"), c.expectStored) << c.what;
        EXPECT_FLOAT_EQ(knob->GetTransform().LocalPosition().x, c.expectStored == 1 ? -14.0f : 14.0f) << c.what;
        EXPECT_EQ(image->sprite, c.expectStored == 1 ? off : on) << c.what;
    }
}

// A tile resting in the middle speaks once; it speaks again only after leaving by more
// than 2 units and coming back. The voice plays beside the holder's music.
TEST(btnscrollAudioTest, SpeaksOncePerPassThroughTheMiddle) {
    engine::Engine e;
    engine::Object* holderObject = e.CreateObject("SelectedCharacter");
    auto* music = holderObject->AddComponent<engine::AudioSource>();
    auto* holder = holderObject->AddComponent<SelectedCharacter>();
    holder->BgAudioSource = music;
    music->SetClip(Clip("song", 80000));
    music->Play();
    engine::Object* tile = e.CreateObject("Tile");
    auto* speaker = tile->AddComponent<btnscrollAudio>();
    speaker->audioClip = Clip("Ladybug", 80);  // 10 ms: over before the next frame
    int spoken = 0;
    auto frameAt = [&](float x) {
        tile->GetTransform().SetPosition({x, 0, 0});
        e.Tick(1 / 60.0);
        spoken += speaker->audio && speaker->audio->IsPlaying();
        if (speaker->audio) speaker->audio->Stop();
    };
    for (int i = 0; i < 10; ++i) frameAt(0);
    EXPECT_EQ(spoken, 1) << "resting at the centre";
    ASSERT_NE(speaker->audio, nullptr);
    EXPECT_NE(speaker->audio, music);
    EXPECT_TRUE(music->IsPlaying()) << "the music goes on";
    for (float x : {1.5f, -1.9f, 0.2f}) frameAt(x);
    EXPECT_EQ(spoken, 1) << "not far enough away to speak again";
    for (float x : {2.5f, 1.0f, 0.4f, 0.0f}) frameAt(x);
    EXPECT_EQ(spoken, 2) << "back after leaving";
    for (float x : {-2.1f, -0.49f}) frameAt(x);
    EXPECT_EQ(spoken, 3);
}
