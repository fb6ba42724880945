// A character tile: its tick and its tap.
#include "game/flow/CharacterSelection.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/SelectionAnimation.h"
#include "game/flow/ServiceManager.h"

namespace Quillby::Sketchory {

void CharacterSelection::Start() { LoadTheCharacter(); }

void CharacterSelection::OnEnable() {
    // Zero means not joined, so a repeated enabling cannot register the tile twice.
    if (!listener) listener = myDelegate.Join([this] { LoadTheCharacter(); });
}

// The listener captures this tile, so it must leave the broadcast before the tile goes away;
// clearing the id lets the next OnEnable join again.
void CharacterSelection::OnDisable() {
    if (listener) myDelegate.Leave(listener);
    listener = 0;
}

std::string CharacterSelection::CompletionSnapshot() const {
    // Calling back() on an empty list is undefined; the empty result tells LoadTheCharacter there
    // is no snapshot to look for.
    if (characterParts.empty()) return {};
    return GetEngine().PersistentDataPath().string() + "/" + DrawingPath + "/" + characterParts.back() + ".png";
}

void CharacterSelection::LoadTheCharacter() {
    std::error_code ec;
    const std::string snapshot = CompletionSnapshot();
    bool hasTick = false;
    // A tick already marked for destruction can still be among the children. It does not count, so
    // a refresh at that moment adds a new one.
    for (engine::Object* child : GetObject().Children()) hasTick = hasTick || (child->name == "Tick" && !child->IsDestroyRequested());
    // The error_code form treats a path that cannot be checked as no snapshot instead of throwing.
    if (!snapshot.empty() && !hasTick && std::filesystem::exists(snapshot, ec)) {
        engine::RectTransform* tick = engine::CreateUiObject(GetEngine(), "Tick", &GetObject());
        tick->GetTransform().SetLocalPosition({100.0f, 100.0f, 0.0f});
        tick->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        auto* image = tick->GetObject().AddComponent<engine::Image>();
        image->sprite = tickSprite;
        image->raycastTarget = false;  // a tap on the tick is a tap on the tile
        image->SetNativeSize();
    }
    // Only the first picture is looked at: its parent is the group that gets hidden, whether or
    // not there is a tick.
    if (!rawImageArray.empty() && rawImageArray.front())
        if (engine::Object* group = rawImageArray.front()->GetObject().Parent()) group->SetActive(false);
}

void CharacterSelection::OnSelectionCharacter() {
    ServiceManager* services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    if (!holder) {
        engine::Log::Error("no chosen-character holder: the tile cannot open its character");
        return;
    }
    if (holder->IsSwitching()) return;  // a second tap while the first one's switch runs
    // The holder came from services, so services is not null here. The list is emptied before the
    // page stores its characters, so entries of an earlier page cannot remain in front of them.
    if (SelectionAnimation* p = page.Get()) {
        services->drawingData.charactersData.clear();
        p->StoreAllCharacterPath();
    }
    holder->characterIndex = characterIndex;
    // On failure no scene switch starts and the player stays on the page, but the holder already
    // has this tile's index.
    if (!CharacterTemplates::Choose(*holder, SpineObjPath, DrawingPath)) return;
    holder->LoadTextures();
}

}  // namespace Quillby::Sketchory
