// SelectionAnimation: one category page of the selection screen. Each time the page is
// enabled its tiles shrink to 100 x 100 and pop in one after another to the size of the
// tile background; the page-change sound plays (except before the page of the last
// painted category has been shown once). Disabling stops the pop-in. Leans on the
// tweening layer and the service object (SelectedPanel, the page list).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quillby::Sketchory {

class CharacterSelection;

class SelectionAnimation : public engine::ComponentOf<SelectionAnimation> {
public:
    std::vector<engine::Ref<engine::Object>> ListOfSelection;  // the page's tiles in page order
    std::vector<engine::Ref<engine::RectTransform>> ListOfSelectionRectTransform;
    std::shared_ptr<engine::Sprite> Background;  // its pixel rectangle is a tile's full size
    bool DoAnimate = true;
    int panelNumber = 9;
    engine::Ref<engine::Object> selectionsParent;
    engine::Ref<engine::ScrollRect> scrollRect;
    static inline bool isFirstTime = true;
    engine::RoutineHandle animationRoutine;

    // Scrolls to the top and starts the pop-in.
    void AnimateSelection();
    void HideSelection();
    // Appends one CharacterData per tile of ListOfSelection, in order, to the page list.
    void StoreAllCharacterPath();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PopIn();
    glm::vec2 FullSize() const;
};

}  // namespace Quillby::Sketchory
