// The start-up scene's contents.
#include "app/scenes/StartupScene.h"

#include <cstdio>

#include "app/scenes/CharacterTemplate.h"
#include "app/scenes/SceneAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ConfigurationManager.h"
#include "game/flow/ScreenFit.h"
#include "game/flow/ServiceManager.h"

namespace app {
namespace {
// Runs at each build of the splash scene, but the service object lives on, so a
// configurationManager already set ends it at once and no second one is added.
void BuildServices(engine::Engine& e) {
    using namespace Quillby::Sketchory;
    ServiceManager* services = ServiceManager::instance();
    if (services->configurationManager) return;
    auto* config = services->GetObject().AddComponent<ConfigurationManager>();
    // The desktop build shows no advertising: the variants differ only by their label.
    config->testVariant = {{{}, {}, "desktop_a"}, {{}, {}, "desktop_b"}, {{}, {}, "desktop_c"}};
    config->variantIndex = 0;
    services->configurationManager.Reset(config);
    // Called once the variant list and the default index are in place.
    config->ApplyStoredVariant();
    (void)e;
}

void BuildStartupScene(engine::Engine& e, const StartupOptions& options) {
    engine::Object* camObject = e.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.55f, 0.8f, 0.95f, 1.0f};
    BuildServices(e);

    engine::Object* ui = e.CreateObject("SplashCanvas");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    ui->AddComponent<MatchWidth>();
    // Decoded while the splash plays; its own music first, while this scene is being built.
    PrefetchGameClips();
    auto* music = ui->AddComponent<engine::AudioSource>();
    music->SetClip(Sound("Music/Splash"));
    music->Play();
    engine::RectTransform* back = engine::CreateUiObject(e, "SplashBackground", ui);
    back->SetAnchors({0, 0}, {1, 1});
    back->SetSizeDelta({0, 0});
    auto* backImage = back->GetObject().AddComponent<engine::Image>();
    // Without the picture the image is filled with the camera's own background colour, so no white
    // sheet shows.
    if (auto picture = LoadPicture("Backgrounds/Splash")) backImage->sprite = engine::Sprite::FromTexture(picture);
    else backImage->color = {0.55f, 0.8f, 0.95f, 1.0f};

    engine::RectTransform* art = engine::CreateUiObject(e, "SplashAnimation", ui);
    art->SetSizeDelta({620, 620});
    auto* image = art->GetObject().AddComponent<engine::Image>();
    image->preserveAspect = true;

    engine::Object* splashObject = e.CreateObject("Splash");
    // Inactive until the frames, image and splash references are set, so that Update does not run
    // on a half-filled sequence.
    splashObject->SetActive(false);
    auto* splash = splashObject->AddComponent<Quillby::Sketchory::Splash>();
    splash->quietLog = options.quietLog;
    auto* sequence = splashObject->AddComponent<SplashSequence>();
    for (int i = 0; i < 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Splash/Frame%02d", i);
        auto picture = LoadPicture(name);
        // Frames must be numbered from 00 without a gap: if Frame07 is missing, only 00 to 06 are
        // played. The limit of 100 keeps the numbers at two digits.
        if (!picture) break;
        sequence->frames.push_back(engine::Sprite::FromTexture(picture));
    }
    sequence->image.Reset(image);
    sequence->splash.Reset(splash);
    // The first frame is set here so that the image is not blank before the first Update; with
    // none it is made transparent.
    if (!sequence->frames.empty()) image->sprite = sequence->frames.front();
    else image->color = {1, 1, 1, 0};
    splashObject->SetActive(true);
}
}  // namespace

// With 24 frames at 8 a second, 1.3 s gives frame 10 (10.4 cut down), and at 3 s shown is 24,
// which ends the sequence while the min keeps frame 23 on screen.
void SplashSequence::Update() {
    elapsed += GetEngine().Time().deltaTime;
    const size_t shown = size_t(elapsed * framesPerSecond);
    if (engine::Image* i = image.Get(); i && !frames.empty()) i->sprite = frames[std::min(shown, frames.size() - 1)];
    // An empty sequence still ends, after a second, so the game goes on without its art.
    const size_t length = frames.empty() ? size_t(framesPerSecond) : frames.size();
    // CheckOver is repeated on each Update until IsOver answers true, so a call that does not yet
    // finish the splash is followed by others.
    if (shown >= length)
        if (Quillby::Sketchory::Splash* s = splash.Get(); s && !s->IsOver()) s->CheckOver();
}

void RegisterStartupScene(engine::Engine& engine, GameContext&, StartupOptions options) {
    // options is captured by value because the builder runs later, when this function's argument
    // is gone.
    engine.Scenes().Register("Splash", 0, [options](engine::Engine& e, engine::Scene&) { BuildStartupScene(e, options); });
}

}  // namespace app
