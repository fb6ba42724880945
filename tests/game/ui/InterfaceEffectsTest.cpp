// The small interface effects: the jiggle's shake and bounce, the selected look after
// 0.4 s of real time, idle motions undone exactly, the canvas match by screen shape, the
// enable-time tweens and the texture round trip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonJiggleEffect.h"
#include "game/ui/CanvasMatchwidth.h"
#include "game/ui/EelementEffect.h"
#include "game/ui/RectTweener.h"
#include "game/ui/SelectColorChange.h"
#include "game/ui/TempReadyPixel.h"

namespace {
// Steps each effect through a real engine at a fixed sixtieth of a second, so a number of frames
// stands for a known time: 27 frames are 0.45 s. Most setups build an object, fill in the
// component's fields, start the effect by a call or by activating the object, and compare
// transforms, colours or sprites with values noted before. Where a time limit must have passed,
// the tests run a frame or more beyond it, so rounding in the summed time cannot decide the
// result.
constexpr double kFrame = 1 / 60.0;

// A button with four neighbours, each 3 units away along one axis. None has a parent, so local and
// world positions agree and the tests may read either.
struct Group {
    engine::Object *button, *left, *right, *top, *bottom;
    daubly::ButtonJiggleEffect* jiggle;
    explicit Group(engine::Engine& e, daubly::ButtonJiggleEffect::buttons place) {
        auto at = [&](const char* n, glm::vec3 p) {
            engine::Object* o = e.CreateObject(n);
            o->GetTransform().SetPosition(p);
            return o;
        };
        button = at("button", {0, 0, 0});
        left = at("left", {-3, 0, 0});
        right = at("right", {3, 0, 0});
        top = at("top", {0, 3, 0});
        bottom = at("bottom", {0, -3, 0});
        jiggle = button->AddComponent<daubly::ButtonJiggleEffect>();
        jiggle->thisObj = button;
        jiggle->Left = left, jiggle->Right = right, jiggle->Top = top, jiggle->Bottom = bottom;
        jiggle->btnPos = place;
    }
    // The order is button, left, right, top, bottom; the moves table and the index checks in the
    // shake test rely on it.
    std::vector<glm::vec3> Positions() const {
        return {button->GetTransform().Position(), left->GetTransform().Position(), right->GetTransform().Position(),
                top->GetTransform().Position(), bottom->GetTransform().Position()};
    }
    std::vector<glm::vec3> Scales() const {
        return {button->GetTransform().LocalScale(), left->GetTransform().LocalScale(), right->GetTransform().LocalScale()};
    }
};
}  // namespace

// Which objects a shake moves, by the button's place; each moves along its own axis only,
// around its own rest position, and the shake ends by itself.
TEST(ButtonJiggleEffectTest, ShakeMovesThePlacesNeighboursAroundTheirOwnRest) {
    using P = daubly::ButtonJiggleEffect::buttons;
    struct Case {
        P place;
        bool moves[5];  // button, left, right, top, bottom
    };
    // The place says where the button itself sits in its group, so a left button shakes its right
    // neighbour and a right button its left one. The button itself moves in every row.
    const Case cases[] = {
        {P::left, {true, false, true, false, false}},  {P::middle, {true, true, true, false, false}},
        {P::right, {true, true, false, false, false}}, {P::Top, {true, false, false, true, false}},
        {P::Bottom, {true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        Group g(e, c.place);
        const std::vector<glm::vec3> rest = g.Positions();
        g.jiggle->Shake();
        std::vector<bool> moved(5, false);
        float maxOff[5] = {};
        int frames = 0;
        // The frame limit turns a shake that never dies down into a failed check instead of a
        // hanging test.
        while (g.jiggle->temp_shake_intensity > 0 && frames < 20000) {
            e.Tick(kFrame);
            ++frames;
            const auto now = g.Positions();
            for (size_t i = 0; i < 5; ++i) {
                const glm::vec3 d = now[i] - rest[i];
                // Remembers movement over all frames, because an object may happen to be at its
                // rest position in any single one.
                moved[i] = moved[i] || glm::length(d) > 1e-6f;
                maxOff[i] = std::max(maxOff[i], glm::length(d));
                // The button, top and bottom shake up and down, so their x must stay put; left and
                // right shake sideways, so for them it is y.
                const bool vertical = i == 0 || i == 3 || i == 4;
                EXPECT_NEAR(vertical ? d.x : d.y, 0.0f, 1e-5f) << int(c.place) << " object " << i << " off its axis";
            }
        }
        EXPECT_LT(frames, 20000) << int(c.place) << ": the shake ends by itself";
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(moved[i], c.moves[i]) << "place " << int(c.place) << " object " << i;
            // The neighbours rest 3 units from the button, so one shaken around the button's
            // position instead of its own would be about 3 off, far beyond 0.3.
            EXPECT_LE(maxOff[i], 0.3f + 1e-5f) << "within the intensity of its own rest position";
        }
    }
    // No intensity: nothing moves at all.
    engine::Engine e;
    Group g(e, P::middle);
    g.jiggle->shake_intensity = 0;
    const auto rest = g.Positions();
    g.jiggle->Shake();
    e.RunFrames(30, kFrame);
    EXPECT_EQ(g.Positions(), rest);
}

TEST(ButtonJiggleEffectTest, TweenShakeBouncesAndPushesNeighboursButNotForTopOrBottom) {
    using P = daubly::ButtonJiggleEffect::buttons;
    struct Case {
        P place;
        // These are the positions reached, not distances. Beside a middle button both neighbours
        // go out to -200 and 200, while a left button only nudges its right neighbour from 3 to 5,
        // and a right button its left one from -3 to -5.
        float leftPeak, rightPeak;  // local x after the first 0.45 s step
        bool bounces;
    };
    const Case cases[] = {
        {P::middle, -200, 200, true}, {P::left, -3, 5, true}, {P::right, -5, 3, true}, {P::Top, -3, 3, false}, {P::Bottom, -3, 3, false},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        Group g(e, c.place);
        const auto restPos = g.Positions();
        const auto restScale = g.Scales();
        g.jiggle->tweenShake();
        e.RunFrames(19, kFrame);  // 0.3 s
        // One comparison serves both kinds of row: the scale must differ from rest where the
        // button bounces and must still equal it where it does not.
        EXPECT_EQ(g.button->GetTransform().LocalScale() != restScale[0], c.bounces) << int(c.place);
        e.RunFrames(8, kFrame);   // 0.45 s: the push at its peak
        EXPECT_NEAR(g.left->GetTransform().LocalPosition().x, c.leftPeak, 1e-3f) << int(c.place);
        EXPECT_NEAR(g.right->GetTransform().LocalPosition().x, c.rightPeak, 1e-3f) << int(c.place);
        // Two more seconds let the push and the bounce run out before the final state is read.
        e.RunFrames(120, kFrame);
        if (!c.bounces) {
            EXPECT_EQ(g.Positions(), restPos) << "a Top or Bottom button changes nothing";
            EXPECT_EQ(g.Scales(), restScale);
        } else {
            // The bounce ends on this fixed scale, with a z of 0, so the result is not compared
            // with restScale.
            EXPECT_EQ(g.button->GetTransform().LocalScale(), glm::vec3(1, 1, 0));
        }
    }
}

TEST(SelectColorChangeTest, DefaultLookAfterRealTimeEvenWhilePaused) {
    engine::Engine e;
    // Game time stands still, so a wait counted in scaled time would never end.
    e.Time().timeScale = 0;
    engine::Object* o = e.CreateObject("Toggle");
    // The component is added while its object is inactive, so the fields are filled in before
    // activation starts the wait.
    o->SetActive(false);
    auto* image = e.CreateObject("Back")->AddComponent<engine::Image>();
    auto* label = e.CreateObject("Label")->AddComponent<engine::Text>();
    engine::Object* tick = e.CreateObject("Tick");
    auto* look = o->AddComponent<SelectColorChange>();
    look->defaultSelected = true;
    look->graphics = {image, label};
    // The colour lists run parallel to graphics: entry 0 belongs to the image and entry 1 to the
    // label.
    look->selectedColors = {{1, 1, 1, 1}, {1, 0, 0, 1}};
    look->deselectedColors = {{1, 1, 1, 1}, {0, 0, 1, 1}};
    // The two sprites are empty but separate objects, and the checks tell them apart by pointer.
    look->selectedSprite = std::make_shared<engine::Sprite>();
    look->deselectedSprite = std::make_shared<engine::Sprite>();
    look->specificObjects = {tick};
    tick->SetActive(false);
    o->SetActive(true);
    e.RunFrames(20, kFrame);  // 0.33 s
    EXPECT_FALSE(look->selected);
    EXPECT_FALSE(tick->ActiveSelf());
    // 26 frames make 0.43 s, just past the 0.4 s wait; the 20 before were 0.33 s, just short of
    // it.
    e.RunFrames(6, kFrame);
    EXPECT_TRUE(look->selected) << "0.4 s of real time while the game is paused";
    EXPECT_EQ(image->sprite, look->selectedSprite);
    EXPECT_EQ(label->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(tick->ActiveSelf());
    // A direct call changes the look at once, with no frame in between.
    look->SelectObject(false);
    EXPECT_EQ(image->sprite, look->deselectedSprite);
    EXPECT_EQ(label->color, (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(tick->ActiveSelf());
}

// Each idle motion moves its object; disabling it mid-swing restores the object exactly.
TEST(EelementEffectTest, DisabledMidSwingPutsTheObjectBackExactly) {
    using T = EelementEffect::EfactType;
    for (T type : {T::SpringRotate, T::Rotate, T::Scale, T::MoveUpDown, T::RotateLoop, T::StarEffect}) {
        engine::Engine e;
        engine::Object* o = e.CreateObject("Star");
        o->SetActive(false);
        engine::Transform& t = o->GetTransform();
        // Uneven values, so that a reset to zero position, unit scale or no rotation would not
        // pass for a restore.
        t.SetLocalPosition({12.5f, -7.25f, 0.5f});
        t.SetLocalScale({1.3f, 1.3f, 1});
        t.SetLocalEulerAngles({0, 0, 33});
        const glm::vec3 pos = t.LocalPosition(), scale = t.LocalScale();
        const glm::quat rot = t.LocalRotation();
        auto* effect = o->AddComponent<EelementEffect>();
        effect->efactType = type;
        o->SetActive(true);
        // 0.38 s in, the motions are still under way, which is the moment at which restoring
        // matters.
        e.RunFrames(23, kFrame);
        const bool changed = t.LocalPosition() != pos || t.LocalScale() != scale || t.LocalRotation() != rot;
        EXPECT_TRUE(changed) << int(type) << " moves";
        if (type == T::StarEffect) {
            EXPECT_GE(effect->time, 2.0f);
            EXPECT_LE(effect->time, 4.0f);
        }
        effect->SetEnabled(false);
        EXPECT_EQ(t.LocalPosition(), pos) << int(type);
        EXPECT_EQ(t.LocalScale(), scale) << int(type);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), rot)), 1.0f, 1e-6f) << int(type);
        // A tween that was still running would move the object again during these frames.
        e.RunFrames(10, kFrame);
        EXPECT_EQ(t.LocalPosition(), pos) << int(type) << ": its tweens stopped";
        EXPECT_EQ(t.LocalScale(), scale) << int(type);
    }
}

TEST(CanvasMatchwidthTest, WideScreensMatchHeightOthersWidth) {
    struct Case {
        int w, h;
        float aspect, match;
    };
    // The aspect is rounded to two decimals: 2340 / 1080 = 2.1667 gives 2.17. The rows place the
    // change from matching width to matching height between 1.78 and 1.9.
    const Case cases[] = {{2340, 1080, 2.17f, 1}, {1920, 1080, 1.78f, 0}, {1280, 720, 1.78f, 0},
                          {2048, 1536, 1.33f, 0}, {1024, 768, 1.33f, 0},  {2280, 1200, 1.9f, 1}};
    for (const Case& c : cases) {
        engine::Engine e;
        engine::Screen::Set({c.w, c.h, 0, 0, float(c.w), float(c.h)});
        EXPECT_FLOAT_EQ(daubly::CanvasMatchwidth::ScreenAspect(), c.aspect) << c.w << "x" << c.h;
        engine::Object* o = e.CreateObject("Canvas");
        auto* scaler = o->AddComponent<engine::CanvasScaler>();
        // Neither of the two possible results, so a 0 as well as a 1 proves that the component
        // wrote the value. It does so as soon as it is added, without a frame.
        scaler->matchWidthOrHeight = 0.5f;
        auto* match = o->AddComponent<daubly::CanvasMatchwidth>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        // Without IsTablet this call leaves the value alone, which shows in the rows that expect
        // 0.
        match->setCanvasMatchWidth1();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << "only on tablets";
        match->IsTablet = true;
        match->setCanvasMatchWidth1();
        EXPECT_EQ(scaler->matchWidthOrHeight, 1);
        match->setCanvasMatchWidth0();
        EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    }
    // The screen is global and outlives each engine, so the last row's size would otherwise carry
    // over to the tests that follow.
    engine::Screen::Set({1280, 720, 0, 0, 1280, 720});
    EXPECT_EQ(gridholderSize::ScaleFor("iOS"), 1.0f);
    EXPECT_EQ(gridholderSize::ScaleFor("Linux"), 0.91f);
    EXPECT_EQ(gridholderSize::ScaleFor("Android"), 0.91f);
}

TEST(RectTweenerTest, EnableTweensFromInitialToTargetAndReports) {
    engine::Engine e;
    engine::RectTransform* r = engine::CreateUiObject(e, "Panel", nullptr);
    r->GetObject().SetActive(false);
    auto* tw = r->GetObject().AddComponent<RectTweener>();
    tw->tweenType = TweenType::Position;
    tw->initialVector = {-300, 40, 0};
    tw->targetVector = {100, 40, 0};
    tw->duration = 0.5f;
    tw->delay = 0.25f;
    int enabled = 0, completed = 0, disabled = 0;
    tw->onEnable.Join([&] { ++enabled; });
    tw->onComplete.Join([&] { ++completed; });
    tw->onDisable.Join([&] { ++disabled; });
    r->GetObject().SetActive(true);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(-300, 40)) << "set at once";
    // 15 frames are exactly the 0.25 s delay, so the panel still stands where enabling put it.
    e.RunFrames(15, kFrame);
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(-300, 40)) << "still in its delay";
    // 46 frames in all are 0.77 s, past the delay plus the duration of 0.75 s, so the target must
    // be met exactly and completion reported once.
    e.RunFrames(31, kFrame);
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(100, 40));
    EXPECT_EQ(completed, 1);
    r->GetObject().SetActive(false);
    EXPECT_EQ(disabled, 1);

    engine::RectTransform* g = engine::CreateUiObject(e, "Fader", nullptr);
    g->GetObject().SetActive(false);
    auto* group = g->GetObject().AddComponent<engine::CanvasGroup>();
    // Only the duration is set; the fade from 0 to 1 and the immediate start come from the
    // defaults.
    g->GetObject().AddComponent<FadeTweener>()->duration = 0.5f;
    g->GetObject().SetActive(true);
    EXPECT_EQ(group->alpha, 0.0f);
    e.RunFrames(31, kFrame);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST(TempReadyPixelTest, RoundTripKeepsTheTexture) {
    engine::Engine e;
    auto source = engine::Texture::Create(4, 4);
    // One colour throughout, so stretching the 4 x 4 source to the larger picture cannot change it
    // and the centre pixel can be compared exactly.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source->SetPixel32(x, y, {200, 40, 90, 255});
    source->Apply();
    engine::Object* o = e.CreateObject("Check");
    auto* check = o->AddComponent<daubly::TempReadyPixel>();
    check->texture = source;
    check->ShowImage = engine::CreateUiObject(e, "Shown", nullptr)->GetObject().AddComponent<engine::Image>();
    e.Tick(kFrame);
    ASSERT_NE(check->readBack, nullptr);
    // The picture read back has this size whatever the source measures; here the source is only 4
    // x 4.
    EXPECT_EQ(check->readBack->Width(), 1280);
    EXPECT_EQ(check->readBack->Height(), 720);
    EXPECT_EQ(check->readBack->GetPixel32(640, 360), (engine::Color32{200, 40, 90, 255}));
    ASSERT_NE(check->ShowImage->sprite, nullptr);
    EXPECT_EQ(check->ShowImage->sprite->pivot, glm::vec2(0, 0));
    EXPECT_NE(e.Find("TempReadyPixelSource"), nullptr);
}
