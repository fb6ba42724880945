// The tool bar: marking the chosen tool, the sub-grid panel's slide, the tool switch.
#include "game/ui/SwitchToolsSubGrid.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/painting/DaublyManager.h"
#include "tween/To.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace Quillby::Sketchory {

// Index 0 and any index outside 1 to 5 fall through to the custom brush.
DrawMode SwitchToolsSubGrid::ToolOfIndex(int index) {
    switch (index) {
        case 1: return DrawMode::Default;
        case 2: return DrawMode::Pattern;
        case 3: return DrawMode::FloodFill;
        case 4: return DrawMode::Sticker;
        case 5: return DrawMode::Eraser;
        default: return DrawMode::CustomBrush;
    }
}

void SwitchToolsSubGrid::Start() {
    if (SubGridBackGround) SubGridBackGroundRectTransform = SubGridBackGround->GetComponent<engine::RectTransform>();
}

void SwitchToolsSubGrid::Tint(int index, const engine::Color& color) const {
    if (index < 0 || index >= int(ToolBtn.size()) || !ToolBtn[size_t(index)]) return;
    if (auto* image = ToolBtn[size_t(index)]->GetComponent<engine::Image>()) image->color = color;
}

void SwitchToolsSubGrid::SetGridActive(int index, bool active) const {
    if (index >= 0 && index < int(ToolGrids.size()) && ToolGrids[size_t(index)]) ToolGrids[size_t(index)]->SetActive(active);
}

// Runs one switch as a chain: buttons and highlight move at once, while the sub-grids are swapped
// in the callback that ends the panel's first stage. From 1 to 4, grid 1 is hidden and grid 4
// shown after 0.35 s, and the lock opens after 0.7 s. The 0.4 s button slides are over by then.
void SwitchToolsSubGrid::OnClickSwitchGrid(int targetIndex) {
    if (IsChanging) return;
    IsChanging = true;
    const int previous = currentIndex;
    // Clearing the old tint first matters when the same tool is pressed again: the button turns
    // white, then ends up in the chosen tint.
    Tint(previous, {1, 1, 1, 1});
    Tint(targetIndex, chosenTint);

    auto button = [&](int i) -> engine::Object* {
        return i >= 0 && i < int(ToolBtn.size()) ? ToolBtn[size_t(i)] : nullptr;
    };
    // A repeated press skips the return slide, which would otherwise compete with the outward
    // slide on the same button.
    if (engine::Object* b = button(previous); b && previous != targetIndex)
        tween::LocalMoveX(b->GetTransform(), toolRestX, kSlideSeconds);
    if (engine::Object* b = button(targetIndex)) {
        tween::LocalMoveX(b->GetTransform(), toolChosenX, kSlideSeconds);
        if (highlighter) {
            tween::KillTweensOf(*highlighter);
            // The highlight follows the button's world height, so the two need not share a parent.
            tween::MoveY(highlighter->GetTransform(), b->GetTransform().Position().y, kSlideSeconds);
        }
    }

    // The callbacks hold a reference that they test before use, since the bar may be destroyed
    // while the panel is moving.
    engine::Ref<SwitchToolsSubGrid> self(this);
    auto unlock = [self] {
        if (SwitchToolsSubGrid* s = self.Get()) s->IsChanging = false;
    };
    if (SubGridBackGround) {
        tween::LocalMoveX(SubGridBackGround->GetTransform(), panelInX, kPanelStageSeconds).OnComplete([self, targetIndex, unlock] {
            SwitchToolsSubGrid* s = self.Get();
            if (!s) return;
            if (s->currentIndex != 5) s->SetGridActive(s->currentIndex, false);
            s->currentIndex = targetIndex;
            if (targetIndex != 5) {
                s->SetGridActive(targetIndex, true);
                tween::LocalMoveX(s->SubGridBackGround->GetTransform(), s->panelOutX, kPanelStageSeconds).OnComplete(unlock);
            } else {
                // With no second slide for the eraser, a timer of equal length keeps the lock at
                // the same total.
                tween::DelayedCall(kPanelStageSeconds, unlock).SetTarget(*s);
            }
        });
    } else {
        // Without a panel the index changes immediately and no sub-grid is touched; the lock still
        // lasts 2 x 0.35 = 0.7 s.
        currentIndex = targetIndex;
        tween::DelayedCall(2 * kPanelStageSeconds, unlock).SetTarget(*this);
    }

    if (DaublyManager* paint = DaublyManager::daublyManager) paint->SetDrawMode(int(ToolOfIndex(targetIndex)), false);
}

void SwitchToolsSubGrid::ButtonState(bool status) {
    for (engine::Object* b : ToolBtn)
        if (engine::Object* child = b ? b->Child(0) : nullptr)
            if (auto* control = child->GetComponent<engine::Button>()) control->interactable = status;
}

// Hides every grid first, so an index out of range leaves none visible. The current index and the
// lock are left alone.
void SwitchToolsSubGrid::SubGridStatus(int index) {
    for (engine::Object* g : ToolGrids)
        if (g) g->SetActive(false);
    SetGridActive(index, true);
}

}  // namespace Quillby::Sketchory
