/*
 * Builds a small demonstration scene in code: the textures and the click sound are computed from
 * pixels and samples, and only the character comes from disk. Registration just stores a builder;
 * when it runs, it creates the objects, attaches their components and joins the button's handler.
 * After that the components carry the scene: one routine steps the shape's colour, another steps
 * the character's animations, and a per-frame update turns the shape. The button and the spin meet
 * in one shared number, the signed turning speed, which a press negates and the next update reads.
 */
#include "app/scenes/PlaceholderScene.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skin.h"

namespace app {
namespace {
// Bright, friendly colours, cycled twice a second.
constexpr engine::Color32 kColours[] = {{255, 204, 0, 255}, {237, 28, 36, 255},  {146, 39, 143, 255},
                                        {255, 127, 39, 255}, {34, 177, 76, 255}, {0, 162, 232, 255}};

// Both sizes are in pixels, and cell must not be zero because it divides. A pixel's colour follows
// from whether its column and row of cells add up to an odd number: with cell 8, pixel (7, 0)
// gives 0 and is blue, (8, 0) gives 1 and is white, (8, 8) gives 2 and is blue again. Point
// filtering keeps the cell edges hard when the quad is enlarged.
std::shared_ptr<engine::Texture> Checkerboard(int side, int cell) {
    auto t = engine::Texture::Create(side, side);
    t->name = "checker";
    t->filterMode = engine::FilterMode::Point;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->SetPixel32(x, y, ((x / cell) + (y / cell)) % 2 ? engine::Color32{255, 255, 255, 255}
                                                                : engine::Color32{0, 162, 232, 255});
    t->Apply();
    return t;
}

// A short bright "tock": a decaying 880 Hz tone, made in code so the scene needs no files.
std::shared_ptr<engine::AudioClip> ClickClip() {
    // 44100 / 12 is exactly 3675 frames, about 83 milliseconds of sound.
    const int rate = 44100, frames = rate / 12;
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // The peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow. The
        // sine starts at zero, so the tone begins without a jump, and the decay leaves about 3.6
        // percent of the peak (roughly 430) at the last frame, which keeps the cut at the end
        // quiet.
        samples[i] = int16_t(12000.0 * std::exp(-t * 40.0) * std::sin(2.0 * 3.14159265358979 * 880.0 * t));
    }
    return engine::AudioClip::FromSamples("click", rate, 1, std::move(samples));
}

// Anchors from corner to corner with no size of its own make the text cover its parent exactly, so
// the parent's rectangle alone decides where the centred words sit. The component is returned so
// that a caller can change the white default, as the title does.
engine::Text* AddText(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& text,
                      int size) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
    auto* t = r->GetObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = {1, 1, 1, 1};
    return t;
}

// Pure white, so that the renderer's tint alone decides the colour seen. The pixel count is
// multiplied as size_t, not int.
std::shared_ptr<engine::Texture> Plain(int side) {
    auto t = engine::Texture::Create(side, side);
    t->name = "white";
    std::vector<engine::Color32> white(size_t(side) * side, engine::Color32{255, 255, 255, 255});
    t->SetPixels32(white);
    t->Apply();
    return t;
}
}  // namespace

// Plays each of a character's animations for two seconds in turn.
class AnimationShow : public engine::ComponentOf<AnimationShow> {
protected:
    // The stepping lives in a routine, so this component needs no per-frame update or timer of its
    // own.
    void Start() override { StartRoutine(Cycle()); }

private:
    engine::Routine Cycle() {
        auto* anim = GetObject().GetComponent<skeleton::SkeletonAnimation>();
        // The condition is tested again after every wait and ends the routine for good when there
        // is no animation component, no data or an empty list. The empty test also guards the
        // remainder below against division by zero. With three animations, i = 0, 1, 2, 3 plays
        // entries 0, 1, 2, 0.
        for (size_t i = 0; anim && anim->Data() && !anim->Data()->animations.empty(); ++i) {
            anim->SetAnimationName(anim->Data()->animations[i % anim->Data()->animations.size()]->name);
            co_await engine::WaitSeconds{2.0f};
        }
    }
};

// A character that fails to load costs one log line and nothing else: the check comes before any
// object is created, so the rest of the scene is built as usual.
void AddCharacter(engine::Engine& e, const std::string& folder, glm::vec3 position) {
    auto loaded = skeleton::LoadCharacter(folder);
    if (!loaded) {
        engine::Log::Error(loaded.error);
        return;
    }
    engine::Object* o = e.CreateObject(loaded.value.name);
    o->GetTransform().SetPosition(position);
    auto* anim = o->AddComponent<skeleton::SkeletonAnimation>();
    // Takes the first skin not called "default", and sets its name before Initialize so that it is
    // in place when the skeleton is set up. If there is no such skin, the component keeps its own
    // initial value.
    for (auto& skin : loaded.value.skeletonData->skins)
        if (skin->name != "default") {
            anim->initialSkinName = skin->name;
            break;
        }
    anim->Initialize(loaded.value.skeletonData);
    // Added after Initialize because its routine stops at once, and does not start again, if it
    // finds no skeleton data.
    o->AddComponent<AnimationShow>();
}

// The first colour is applied here because the routine waits half a second before its first
// change.
void PlaceholderArt::Start() {
    ShowColour();
    StartRoutine(CycleColours());
}

void PlaceholderArt::ShowColour() {
    if (auto* r = GetObject().GetComponent<engine::SpriteRenderer>()) {
        // The index is public and is used unchecked, so whoever sets it must keep it within the
        // table, 0 to 5.
        engine::Color32 c = kColours[colourIndex];
        // Bytes become fractions of one: the first colour, (255, 204, 0), turns into (1, 0.8, 0).
        r->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    }
}

engine::Routine PlaceholderArt::CycleColours() {
    for (;;) {
        co_await engine::WaitSeconds{0.5f};
        // The remainder wraps 5 back to 0, so the six colours take three seconds a round. The cast
        // keeps the sum signed, as std::size is unsigned.
        colourIndex = (colourIndex + 1) % int(std::size(kColours));
        ShowColour();
    }
}

void PlaceholderArt::Update() {
    auto& t = GetTransform();
    // Scaling by the frame's duration makes the speed independent of the frame rate: 90 degrees a
    // second over a 1/60 second frame adds 1.5 degrees, a full turn in four seconds.
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0, 0, degreesPerSecond * GetEngine().Time().deltaTime));
}

// Only the speed changes sign, not the angle, so the shape turns back from where it stands and a
// second press restores the first direction.
void PlaceholderArt::Reverse() {
    ++presses;
    degreesPerSecond = -degreesPerSecond;
}

void RegisterPlaceholderScene(engine::Engine& engine, GameContext&) {
    engine.Scenes().Register("Placeholder", 0, [](engine::Engine& e, engine::Scene&) {
        engine::Object* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = {250 / 255.0f, 240 / 255.0f, 215 / 255.0f, 1};

        engine::Object* quad = e.CreateObject("Checker");
        quad->GetTransform().SetPosition({-3, 0, 0});
        // At 100 pixels per unit the 64-pixel texture is 0.64 units wide, so a scale of 5 makes it
        // 3.2 units, the same as the spinner's 8 pixels at scale 40.
        quad->GetTransform().SetLocalScale({5, 5, 1});
        quad->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromTexture(Checkerboard(64, 8));

        engine::Object* shape = e.CreateObject("Spinner");
        shape->GetTransform().SetPosition({3, 0, 0});
        shape->GetTransform().SetLocalScale({40, 40, 1});  // an 8-pixel texture, 100 pixels per unit
        shape->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromTexture(Plain(8));
        auto* art = shape->AddComponent<PlaceholderArt>();
        AddCharacter(e, SKETCHORY_CHARACTER_FIXTURES "/bug", {0, -2.5f, 0});

        // Interface: a title and a big button that clicks and turns the spin around.
        engine::Object* ui = e.CreateObject("Interface");
        ui->AddComponent<engine::RectTransform>();
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
        auto* voice = ui->AddComponent<engine::AudioSource>();
        voice->SetClip(ClickClip());

        engine::RectTransform* title = engine::CreateUiObject(e, "Title", ui);
        title->SetAnchors({0.5f, 1}, {0.5f, 1});
        title->SetSizeDelta({900, 140});
        title->SetAnchoredPosition({0, -110});
        AddText(e, &title->GetObject(), "Title Text", "Sketchory", 96)->color = {0.95f, 0.45f, 0.1f, 1};

        engine::RectTransform* button = engine::CreateUiObject(e, "Play Button", ui);
        button->SetAnchors({0.5f, 0}, {0.5f, 0});
        button->SetSizeDelta({420, 130});
        button->SetAnchoredPosition({0, 140});
        auto* face = button->GetObject().AddComponent<engine::Image>();
        face->color = {0.13f, 0.69f, 0.3f, 1};
        auto* press = button->GetObject().AddComponent<engine::Button>();
        press->targetGraphic = face;
        AddText(e, &button->GetObject(), "Play Button Text", "Tap me!", 64);
        // The handler holds Refs and tests each one before use, so a press after either component
        // is gone skips that part instead of following a dead pointer.
        engine::Ref<PlaceholderArt> spinner = art;
        engine::Ref<engine::AudioSource> sound = voice;
        press->onClick.Join([spinner, sound] {
            if (sound) sound->Play();
            if (spinner) spinner->Reverse();
        });
    });
}

}  // namespace app
