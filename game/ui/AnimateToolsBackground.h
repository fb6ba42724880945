// AnimateToolsBackground: one sub-grid of the tool bar (the pencil's or the brush's
// colours, the roller's patterns, the bucket's colours with the rainbow bucket, the
// stickers). Pressing a button slides the previous choice back in and the new one out,
// moves the highlight to it and applies it to the painting engine by the current tool.
// The chosen button is remembered while the scene lives and slides out again whenever
// the sub-grid is shown. Registers itself as the painting engine's `animatedTools`.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Color.h"
#include "engine/ui/RectTransform.h"

namespace Quillby::Sketchory {

class AnimateToolsBackground : public engine::ComponentOf<AnimateToolsBackground> {
public:
    static constexpr float kSlideSeconds = 0.4f;

    // Fields in declaration order.
    std::vector<engine::Object*> Child;  // the buttons; a button's index is its pattern or sticker index
    glm::vec3 TargetPosition{0.0f};                       // not read
    engine::Object* CurrentSelectedParent = nullptr;      // not read
    engine::Animator* BackgroundAnimation = nullptr;      // not read
    engine::RectTransform* parentRectTranform = nullptr;  // not read
    engine::RectTransform* PreviousParentRectTranform = nullptr;  // not read
    bool IsMainGrid = false, IsChanging = false;          // not read
    engine::Object* HiLighter = nullptr;
    engine::Object* previousObj = nullptr;  // the chosen button; the first of Child by default
    float initXPos = 0;    // anchored x of a button at rest
    float targetXPos = 0;  // anchored x of the chosen button
    int currentIndex = 0, actualTargetIndex = 0;  // not read
    engine::Color32 paintColor{255, 0, 0, 255};   // the bucket colour last chosen here

    // The bucket list's local x positions (layout).
    float floodRestX = -35, floodChosenX = -74;

    void OnClick(engine::Object* TargetObj);                 // pencil, brush, roller, sticker lists
    void OnClickFloodFill(engine::Object* TargetObj);        // a bucket colour
    void OnClickRainbowFloodFill(engine::Object* TargetObj); // the rainbow bucket
    void ButtonState(bool status);  // the button control (first child) of every entry
    void Animate();                 // slides the chosen button out again

protected:
    void OnEnable() override;

private:
    void FloodMotion(engine::Object* TargetObj);
    void MoveHighlighterTo(engine::Object* TargetObj);
    int IndexOf(const engine::Object* button) const;
};

}  // namespace Quillby::Sketchory
