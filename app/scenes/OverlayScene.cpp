// The overlay's canvas, its settings button and the order of its pieces.
#include "app/scenes/OverlayScene.h"

#include "app/scenes/OverlayLoadingPanel.h"
#include "app/scenes/OverlayPictures.h"
#include "app/scenes/OverlayWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/settings/Settings.h"

namespace app {
namespace {
constexpr int kOverlayCanvasOrder = 50;  // above every scene's own interface

void BuildOverlay(engine::Engine& e, engine::Scene& scene) {
    // Two requests in one switch (the painting scene's own and a scene flow's) give one overlay.
    for (size_t i = 0; i < e.Scenes().SceneCount(); ++i) {
        engine::Scene* other = e.Scenes().GetSceneAt(i);
        if (other != &scene && other->Name() == kOverlaySceneName && other->IsLoaded()) return;
    }
    BeginOverlayPictures();
    engine::Object* root = e.CreateObject("Quillby Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->overlayOrder = kOverlayCanvasOrder;
    root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;

    OverlayParts parts;
    parts.canvas = root;
    // Settings first: every piece built after it finds it, and it stores itself as the
    // service object's settings as soon as the overlay comes alive.
    parts.settings = root->AddComponent<Quillby::Core::Settings>();

    // Top right, left of where scenes put their own corner labels and buttons.
    engine::RectTransform* gear = overlay::Box(e, "SettingsButton", root, {1, 1}, {-350, -14}, {96, 96});
    overlay::Picture(&gear->GetObject(), "UI/Buttons/Settings", overlay::kAccent);
    engine::Ref<Quillby::Core::Settings> settings = parts.settings;
    overlay::MakeButton(&gear->GetObject())->onClick.Join([settings] {
        if (settings) settings->OpenPanel();
    });

    BuildOverlaySettingsPanel(e, parts);
    BuildOverlayRateUsPanel(e, parts);
    BuildOverlayPrivacyPopUp(e, parts);
    BuildOverlayGate(e, parts);
    parts.settings->LoadingPanel.Reset(AddLoadingPanel(e, root));
    EndOverlayPictures();
}
}  // namespace

void LoadOverlay(engine::Engine& engine) {
    if (!engine.Scenes().IsRegistered(kOverlaySceneName) || engine.Scenes().GetSceneByName(kOverlaySceneName)) return;
    engine.Scenes().LoadScene(kOverlaySceneName, engine::LoadSceneMode::Additive);
}

void RegisterOverlayScene(engine::Engine& engine, GameContext&) {
    engine.applicationQuitting.Join([] { ReleaseOverlayPictures(); });  // while the platform can still let them go
    engine.Scenes().Register(kOverlaySceneName, kOverlayBuildIndex, [](engine::Engine& e, engine::Scene& s) { BuildOverlay(e, s); });
}

}  // namespace app
