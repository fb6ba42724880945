// The loading panel's objects.
#include "app/scenes/OverlayLoadingPanel.h"

#include "app/scenes/OverlayPictures.h"
#include "app/scenes/SceneAssets.h"
#include "app/scenes/ScenePictures.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

// Builds the panel once, switched off, and leaves the rest to its two components. Opening it
// records whether the active scene is one of two names, and on which frame; a later update then
// queues the selection pictures, once for that opening. The spinner turns by itself in unscaled
// time.
engine::Object* AddLoadingPanel(engine::Engine& e, engine::Object* overlayCanvas) {
    engine::RectTransform* panel = engine::CreateUiObject(e, "LoadingPanel", overlayCanvas);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    auto* face = panel->GetObject().AddComponent<engine::Image>();
    // Without the picture the panel is a plain opaque light blue, so it still covers the scene.
    if (auto picture = OverlayPicture("UI/Loading/Panel")) face->sprite = engine::Sprite::FromTexture(picture);
    else face->color = {0.55f, 0.8f, 0.95f, 1.0f};

    engine::RectTransform* spinner = engine::CreateUiObject(e, "LoadingSpinner", &panel->GetObject());
    spinner->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    spinner->SetSizeDelta({200, 200});
    auto* turning = spinner->GetObject().AddComponent<engine::Image>();
    turning->raycastTarget = false;
    if (auto picture = OverlayPicture("UI/Loading/Spinner")) turning->sprite = engine::Sprite::FromTexture(picture);
    spinner->GetObject().AddComponent<SpinnerTurn>();
    panel->GetObject().SetActive(false);
    panel->GetObject().AddComponent<DecodeSelectionAhead>();  // after: only an opening counts
    return &panel->GetObject();
}

void DecodeSelectionAhead::OnEnable() {
    const engine::Scene* scene = GetEngine().Scenes().ActiveScene();
    // No active scene gives an empty name, which matches neither scene, so nothing is queued.
    const std::string name = scene ? scene->Name() : std::string();
    pending = name == "Daubly Scene" || name == "CharacterAnimation";
    openedOnFrame = GetEngine().Time().frameCount;
}

void DecodeSelectionAhead::Update() {
    // Opened on frame 100, the work waits for frame 101 or later. Clearing pending before the
    // request keeps later frames from repeating it.
    if (!pending || GetEngine().Time().frameCount <= openedOnFrame) return;
    pending = false;
    PrefetchScenePictures({"Selection Scene"});
}

void SpinnerTurn::Update() {
    engine::Transform& t = GetTransform();
    // At -180 degrees a second, a frame of 0.02 s adds -3.6 degrees, a full turn in two seconds.
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0, 0, degreesPerSecond * float(GetEngine().Time().unscaledDeltaTime)));
}

}  // namespace app
