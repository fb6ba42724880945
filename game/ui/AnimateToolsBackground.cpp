// A sub-grid of the tool bar: the chosen button's slide, the highlight, the choice applied.
#include "game/ui/AnimateToolsBackground.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/painting/DaublyManager.h"
#include "tween/Shortcuts.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace Quillby::Sketchory {

namespace {
// A null button, or one without a RectTransform, is passed over silently.
void SlideAnchoredX(engine::Object* button, float x) {
    if (!button) return;
    if (auto* rect = button->GetComponent<engine::RectTransform>()) tween::AnchorPosX(*rect, x, AnimateToolsBackground::kSlideSeconds);
}
}  // namespace

// The sub-grid enabled last becomes the painting engine's current one. The first button is taken
// only when nothing was chosen before, so an earlier choice survives hiding and showing.
void AnimateToolsBackground::OnEnable() {
    if (DaublyManager* paint = DaublyManager::daublyManager) paint->animatedTools = this;
    if (!previousObj && !Child.empty()) previousObj = Child.front();
    Animate();
}

void AnimateToolsBackground::Animate() {
    if (!previousObj) return;
    if (auto* rect = previousObj->GetComponent<engine::RectTransform>()) {
        // Running tweens on this rect are ended first, so that two of them don't drive the same x.
        tween::KillTweensOf(rect, true);
        tween::AnchorPosX(*rect, targetXPos, kSlideSeconds);
    }
}

// Gives -1 for a button that isn't in Child, and OnClick hands that value on unchanged as the
// pattern or sticker index.
int AnimateToolsBackground::IndexOf(const engine::Object* button) const {
    auto it = std::find(Child.begin(), Child.end(), button);
    return it == Child.end() ? -1 : int(it - Child.begin());
}

void AnimateToolsBackground::MoveHighlighterTo(engine::Object* TargetObj) {
    if (!HiLighter || !TargetObj) return;
    // Quick presses would otherwise leave several moves pulling the highlight towards different
    // buttons. Only its world y changes.
    tween::KillTweensOf(*HiLighter);
    tween::MoveY(HiLighter->GetTransform(), TargetObj->GetTransform().Position().y, kSlideSeconds);
}

void AnimateToolsBackground::OnClick(engine::Object* TargetObj) {
    if (!TargetObj) return;
    // Runs before previousObj is overwritten. Pressing the chosen button again skips the slide
    // back, which would compete with the slide out below.
    if (previousObj != TargetObj) SlideAnchoredX(previousObj, initXPos);
    previousObj = TargetObj;
    SlideAnchoredX(TargetObj, targetXPos);
    MoveHighlighterTo(TargetObj);

    DaublyManager* paint = DaublyManager::daublyManager;
    if (!paint) return;
    // The slide and highlight have already happened, so the shape-line and eraser modes still show
    // the press but apply nothing.
    switch (paint->drawMode) {
        case DrawMode::Default:
        case DrawMode::CustomBrush:
        case DrawMode::FloodFill: paint->SelectColor(TargetObj); break;
        case DrawMode::Pattern:
        case DrawMode::FloodFillPattern: StartRoutine(paint->SetCustomPatternCoroutine(IndexOf(TargetObj))); break;
        case DrawMode::Sticker: paint->CurrentSticker = IndexOf(TargetObj); break;
        case DrawMode::ShapeLines:
        case DrawMode::Eraser: break;
    }
}

// Works on local x, unlike the anchored slides above: with the default layout the chosen button
// goes to -74 and the previous one returns to -35. TargetObj must not be null, which both callers
// check.
void AnimateToolsBackground::FloodMotion(engine::Object* TargetObj) {
    if (previousObj && previousObj != TargetObj)
        tween::LocalMoveX(previousObj->GetTransform(), floodRestX, kSlideSeconds);
    tween::LocalMoveX(TargetObj->GetTransform(), floodChosenX, kSlideSeconds);
    previousObj = TargetObj;
    MoveHighlighterTo(TargetObj);
}

void AnimateToolsBackground::OnClickFloodFill(engine::Object* TargetObj) {
    if (!TargetObj) return;
    FloodMotion(TargetObj);
    DaublyManager::ColorOfButtonName(TargetObj->name, paintColor);  // an unlisted name keeps the last colour
    // Stored before the painting engine is looked up, so the choice is remembered even when there
    // is none.
    GetEngine().Prefs().SetString("FloodFillModeColor", DaublyManager::RememberedColorText(paintColor, TargetObj->name));
    DaublyManager* paint = DaublyManager::daublyManager;
    if (!paint) return;
    // The colour is handed over before any mode switch, and the switch is skipped when the bucket
    // is already active.
    paint->paintColor = paintColor;
    if (paint->drawMode != DrawMode::FloodFill) paint->SetDrawMode(2, true);
}

// Leaves paintColor and the stored bucket colour as they were, and sets the draw mode on every
// press.
void AnimateToolsBackground::OnClickRainbowFloodFill(engine::Object* TargetObj) {
    if (!TargetObj) return;
    FloodMotion(TargetObj);
    if (DaublyManager* paint = DaublyManager::daublyManager) paint->SetDrawMode(6, false);
}

// Null entries, entries without a first child and children without a Button are skipped.
void AnimateToolsBackground::ButtonState(bool status) {
    for (engine::Object* b : Child)
        if (engine::Object* child = b ? b->Child(0) : nullptr)
            if (auto* control = child->GetComponent<engine::Button>()) control->interactable = status;
}

}  // namespace Quillby::Sketchory
