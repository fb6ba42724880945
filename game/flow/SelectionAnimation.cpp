// A selection page's pop-in and its page list.
#include "game/flow/SelectionAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/flow/CharacterSelection.h"
#include "game/flow/ServiceManager.h"
#include "tween/Shortcuts.h"

namespace Quillby::Sketchory {
namespace {
// Both the size the tiles start from and FullSize's fallback, so without a Background the pop-in
// runs but the tiles stay at 100 x 100.
constexpr glm::vec2 kShrunk{100.0f, 100.0f};
}

glm::vec2 SelectionAnimation::FullSize() const {
    if (!Background) return kShrunk;
    const engine::Rect r = Background->rect;
    return {r.width, r.height};
}

void SelectionAnimation::OnEnable() {
    // An empty scrollRect marks the first enable. The tile list is built only then, so tiles added
    // later are not picked up while scrollRect stays valid.
    if (!scrollRect) {
        scrollRect.Reset(GetObject().GetComponent<engine::ScrollRect>());
        ListOfSelectionRectTransform.clear();
        const auto& top = GetObject().Children();
        engine::Object* content = !top.empty() && !top.front()->Children().empty() ? top.front()->Children().front() : nullptr;
        selectionsParent.Reset(content);
        // Tiles are the children of the first child's first child. The shorter of that list and
        // ListOfSelection sets the count, and a child without a RectTransform still takes a slot,
        // which later loops skip.
        for (size_t i = 0; content && i < ListOfSelection.size() && i < content->Children().size(); ++i) {
            auto* rect = content->Children()[i]->GetComponent<engine::RectTransform>();
            ListOfSelectionRectTransform.emplace_back(rect);
        }
    }
    for (auto& rect : ListOfSelectionRectTransform)
        if (rect) rect->SetSizeDelta(kShrunk);
    // Tested before the flag is cleared below, so the selected panel's first showing is silent.
    // The flag is static, so clearing it turns the sound on for every page.
    if (!isFirstTime)
        if (engine::Object* parent = GetObject().Parent())
            if (auto* sound = parent->GetComponent<engine::AudioSource>()) sound->Play();
    ServiceManager* services = ServiceManager::instance();
    if (services && panelNumber == services->SelectedPanel) isFirstTime = false;
    AnimateSelection();
}

void SelectionAnimation::OnDisable() { HideSelection(); }

void SelectionAnimation::AnimateSelection() {
    if (scrollRect) scrollRect->SetNormalizedPosition({0.0f, 1.0f});
    DoAnimate = true;
    // The old routine is stopped first, otherwise two of them would start tweens on the same
    // tiles.
    animationRoutine.Stop();
    animationRoutine = StartRoutine(PopIn());
}

void SelectionAnimation::HideSelection() {
    DoAnimate = false;
    animationRoutine.Stop();
}

engine::Routine SelectionAnimation::PopIn() {
    for (;;) {
        while (!DoAnimate) co_await engine::NextFrame{};
        const size_t n = ListOfSelectionRectTransform.size();
        const glm::vec2 full = FullSize();
        for (size_t i = 0; i < n; ++i) {
            // Start delays spread over half a second: with 5 tiles they are 0, 0.1, 0.2, 0.3 and
            // 0.4 s, each on top of the one frame waited per tile before it.
            if (engine::RectTransform* rect = ListOfSelectionRectTransform[i].Get())
                tween::SizeDelta(*rect, full, 0.25f).SetDelay(0.5f / float(n) * float(i));
            co_await engine::NextFrame{};
        }
        // Parks the routine at the wait above until DoAnimate is set again.
        DoAnimate = false;
    }
}

// Adds to charactersData without clearing it, so a second call repeats the entries. Tiles that are
// gone or lack a CharacterSelection are skipped, and later entries then move up against the tile
// indices.
void SelectionAnimation::StoreAllCharacterPath() {
    ServiceManager* services = ServiceManager::instance();
    if (!services) return;
    for (auto& tile : ListOfSelection)
        if (engine::Object* o = tile.Get())
            if (auto* c = o->GetComponent<CharacterSelection>())
                services->drawingData.charactersData.push_back({c->SpineObjPath, c->DrawingPath});
}

}  // namespace Quillby::Sketchory
