// The holder's answers to the scene notifications and its two switches.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/CharacterSelection.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/CheckTexture.h"
#include "game/flow/Constants.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/EventVocabulary.h"
#include "game/skin/changeSpineTextures.h"

namespace Quillby::Sketchory {
namespace {
constexpr float kMusicVolume = 0.47f;

// The overlay goes on top of every full-screen scene; a build without one runs without it.
void AddOverlay(engine::SceneManager& scenes) {
    // LoadScene has already put the new scene in place when this runs; Additive mode adds the
    // overlay beside it instead of replacing it.
    if (scenes.IsRegistered("Quillby")) scenes.LoadSceneAsync("Quillby", engine::LoadSceneMode::Additive);
}
}  // namespace

// Branches on the scene's name. A name that matches none of the three changes no music and sends
// no analytics, yet still reaches the loading-panel step at the end.
void SelectedCharacter::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    ServiceManager* services = ServiceManager::instance();
    const std::string& name = scene.Name();
    if (name == "Daubly Scene") {
        PlayCharAudio(PaintingAudio, true, kMusicVolume);
        // A new drawing starts unfinished; the flag is set again when its last part is done.
        Constants::isDrawingCompleted = false;
        // Without a live character the scene still gets its music and the cleared flag, but
        // neither the panel number nor the two start events.
        if (changeSpineTextures* c = CurrentCharacter.Get()) {
            if (services) services->SelectedPanel = CategoryName(c->CategroyName);
            Analytics::ProgressionEvent(ProgressionStatus::Start, c->CategroyName, c->CharacterIndexInCategroy);
            Analytics::LogEvent(EventName::drawing_started, {{std::string(NameOf(EventKeys::drawing_name)), c->CharacterIndexInCategroy},
                                                             {std::string(NameOf(EventKeys::category_name)), c->CategroyName}});
        }
    } else if (name == "Selection Scene") {
        PlayCharAudio(SelectionAudio, true, kMusicVolume);
    } else if (name == "CharacterAnimation") {
        Advertising::HideBanner();
        if (!AnimationAudio.empty()) {
            // The result indexes the vector directly, so the upper bound has to be exclusive: with
            // 3 clips the index may be 0, 1 or 2. The emptiness test above keeps the range from
            // being 0 to 0.
            const int index = GetEngine().Rng().Range(0, int(AnimationAudio.size()));
            PlayCharAudio(AnimationAudio[size_t(index)], true, kMusicVolume);
        }
    }
    // While isNext is set the panel is left alone here, because LoadDrawingScene schedules its
    // closing itself and then clears the flag.
    if (services && !services->isNext) services->CloseLoadingPanelAfter(1.0f);
}

void SelectedCharacter::OnSceneUnloaded(engine::Scene& scene) {
    const std::string& name = scene.Name();
    if (name == "CharacterAnimation") {
        PlayCharAudio(SelectionAudio, false, 0.075f);
        if (CharacterSelection::myDelegate.ListenerCount() > 0) CharacterSelection::myDelegate.Raise();
        if (CheckTexture::myDelegate.ListenerCount() > 0) CheckTexture::myDelegate.Raise();
    } else if (name == "Daubly Scene") {
        PlayCharAudio(PaintingAudio, false, 0.0f);
        // Unloading the painting scene is what sends Complete; Constants::isDrawingCompleted is
        // not consulted.
        if (changeSpineTextures* c = CurrentCharacter.Get())
            Analytics::ProgressionEvent(ProgressionStatus::Complete, c->CategroyName, c->CharacterIndexInCategroy);
        if (engine::Object* root = GetEngine().Find("root")) GetEngine().Destroy(root);
    } else if (name == "Selection Scene") {
        // front() on an empty list is undefined, hence the test first. Only the first child is
        // looked at, and one without an AudioSource is passed over.
        if (!GetObject().Children().empty())
            if (auto* sounds = GetObject().Children().front()->GetComponent<engine::AudioSource>()) sounds->Stop();
    }
}

// Shows the chooser when the scene's ReferenceManager has one. If the service, the manager or the
// chooser is absent, it goes straight to painting, so the choice never leads nowhere.
void SelectedCharacter::OpenDrawOrAnimateCanvas() {
    ServiceManager* services = ServiceManager::instance();
    ReferenceManager* references = services ? services->referenceManager() : nullptr;
    if (references && references->DrawOrAnimateCanvas) {
        references->DrawOrAnimateCanvas->SetActive(true);
        return;
    }
    engine::Log::Warning("no draw-or-animate chooser in this scene: opening the painting scene");
    StartDrawingScene();
}

// Destroys the character's whole object, not just its component, then empties the reference so
// that the scene handlers take their no-character path.
void SelectedCharacter::DropCharacter() {
    if (changeSpineTextures* c = CurrentCharacter.Get()) GetEngine().Destroy(&c->GetObject());
    CurrentCharacter.Reset();
}

// Returns false and starts nothing while a switch is under way. Both starters store their routine
// in `switching`, so they share one slot.
bool SelectedCharacter::StartDrawingScene() {
    if (IsSwitching()) return false;
    switching = StartRoutine(LoadDrawingScene());
    return true;
}

bool SelectedCharacter::StartAnimationScene() {
    if (IsSwitching()) return false;
    switching = StartRoutine(LoadAnimationScene());
    return true;
}

// Runs as a routine: 0.3 s after the start the listener is told and the interstitial requested,
// and 0.4 s later the scene is loaded, about 0.7 s in all.
engine::Routine SelectedCharacter::LoadDrawingScene() {
    ServiceManager* services = ServiceManager::instance();
    if (services && !services->isNext) services->OpenLoadingPanel();
    // Set ahead of ShowInterstitial, so the placement already reads drawing_enter when the ad is
    // requested.
    if (services) services->placement = Placement::drawing_enter;
    co_await engine::WaitSeconds{0.3f};
    if (switchBegins) switchBegins("Daubly Scene");
    Advertising::ShowInterstitial();
    co_await engine::WaitSeconds{0.4f};
    engine::SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Daubly Scene");
    AddOverlay(scenes);
    // Looked up again because the pointer taken before the waits and the scene load may no longer
    // be the live instance.
    services = ServiceManager::instance();
    if (services && services->isNext) services->CloseLoadingPanelAfter(1.0f);
    // Cleared only after the test above has read it; the other order would skip the closing for a
    // next-character switch.
    if (services) services->isNext = false;
    CharacterTemplates::ReleaseUnreferenced();
}

// Same timing as LoadDrawingScene, but it opens the panel whatever isNext says and leaves both
// isNext and the placement untouched.
engine::Routine SelectedCharacter::LoadAnimationScene() {
    if (changeSpineTextures* c = CurrentCharacter.Get()) {
        // The highest index into `images`: with 6 images it is 5, used both as the shape limit and
        // as the shape applied.
        const int last = int(images.size()) - 1;
        c->maxShapeIndex = last;
        c->Apply(last, true);
        // No painting scene ran, so nothing handed the camera over: start from the
        // finished framing so the character is framed from the first frame.
        c->targetCamSize = c->targetCamSizeAtEnd;
        c->currentCamPosition = {0.0f, 0.0f, -10.0f};
    }
    ServiceManager* services = ServiceManager::instance();
    if (services) services->OpenLoadingPanel();
    co_await engine::WaitSeconds{0.3f};
    if (switchBegins) switchBegins("CharacterAnimation");
    Advertising::ShowInterstitial();
    co_await engine::WaitSeconds{0.4f};
    engine::SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("CharacterAnimation");
    AddOverlay(scenes);
}

}  // namespace Quillby::Sketchory
