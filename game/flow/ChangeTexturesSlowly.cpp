// The selection scene's start and the next-character chain.
#include "game/flow/ChangeTexturesSlowly.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"

namespace Quillby::Sketchory {

// Runs at every enabling, not just the first.
void ChangeTexturesSlowly::OnEnable() { StartRoutine(StartOfScene()); }

engine::Routine ChangeTexturesSlowly::StartOfScene() {
    co_await engine::WaitRealSeconds{0.2f};
    // Fetched again after each wait, since the service object may have gone while the routine was
    // suspended.
    ServiceManager* services = ServiceManager::instance();
    if (services && services->settings) services->OpenLoadingPanel();
    // An ordinary arrival keeps the panel until about 2 s after enabling (0.2 + 1.8); the chain
    // goes on after about 1 s.
    if (!services || !services->isNext) {
        co_await engine::WaitRealSeconds{1.8f};
        if ((services = ServiceManager::instance())) services->CloseLoadingPanel();
        co_return;
    }
    co_await engine::WaitRealSeconds{0.8f};
    services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    // "NextID" counts from 0 and characterIndex from 1: a stored 4 opens list[4] and sets index 5.
    const int n = GetEngine().Prefs().GetInt("NextID", 0);
    // The conditional yields a temporary, either a copy of the page list or an empty one, and the
    // reference keeps it alive to the end of the routine.
    const auto& list = services ? services->drawingData.charactersData : std::vector<CharacterData>{};
    if (!holder || n < 0 || size_t(n) >= list.size()) {
        // Nothing to chain to (the page list was emptied or is shorter): an ordinary arrival.
        engine::Log::Warning("next character " + std::to_string(n) + " is not in the page list; staying on the selection screen");
        if (services) {
            services->isNext = false;
            services->CloseLoadingPanel();
        }
        co_return;
    }
    holder->characterIndex = n + 1;
    const CharacterData entry = list[size_t(n)];
    // A character that cannot be opened ends the chain and uncovers the selection screen;
    // otherwise the player would stay behind the loading panel. Choose has already logged the
    // reason.
    if (!CharacterTemplates::Choose(*holder, entry.spinePath, entry.drawingPath)) {
        services->isNext = false;
        services->CloseLoadingPanel();
        co_return;
    }
    // On this path the panel stays open and isNext stays set, as far as this routine is concerned.
    holder->LoadTextures();
}

// Without a service object or a holder the button does nothing; the same holds for the animation
// button below.
void ChangeTexturesSlowly::LoadDrawingScene() {
    ServiceManager* services = ServiceManager::instance();
    if (SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr) holder->StartDrawingScene();
}

void ChangeTexturesSlowly::LoadCharacterAnimationScene() {
    ServiceManager* services = ServiceManager::instance();
    if (SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr) holder->StartAnimationScene();
}

}  // namespace Quillby::Sketchory
