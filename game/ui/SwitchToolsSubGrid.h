// SwitchToolsSubGrid: the painting screen's tool bar. Six tool buttons (index 0 brush,
// 1 pencil, 2 roller, 3 bucket, 4 sticker, 5 eraser); pressing one tints it yellow and
// slides it out, moves the highlight to it, slides the sub-grid panel in, swaps the
// visible sub-grid and slides the panel out again with the new list (the eraser has no
// list: the panel stays in). The painting engine switches tool at the press.
//
// A switch locks the bar for the whole 0.7 s of panel motion (0.35 s in, 0.35 s out):
// presses meanwhile are ignored entirely, and the lock is released once the panel has
// come to rest, so no second switch ever tweens the panel against a running one.
// The positions are the scene's layout; the defaults are the bar's usual numbers.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Color.h"
#include "engine/ui/RectTransform.h"
#include "game/painting/DrawMode.h"

namespace Quillby::Sketchory {

class SwitchToolsSubGrid : public engine::ComponentOf<SwitchToolsSubGrid> {
public:
    static constexpr float kSlideSeconds = 0.4f;        // tool buttons and highlight
    static constexpr float kPanelStageSeconds = 0.35f;  // panel in, then out

    // Fields in declaration order (scene-assigned unless noted).
    std::vector<engine::Object*> ToolGrids;  // indexed like ToolBtn; entry 5 is never shown
    int CurrentGridIndex = 0;                // not read
    int targetIndexValue = 0;                // not read
    engine::Object* SubGridBackGround = nullptr;
    bool IsChanging = false;
    engine::RectTransform* SubGridBackGroundRectTransform = nullptr;  // taken on the first frame
    std::vector<engine::Object*> ToolBtn;    // each with an image and a child holding its button
    engine::Object* highlighter = nullptr;
    int currentIndex = 0;

    // Layout (local x).
    float toolRestX = 6, toolChosenX = -19;
    float panelInX = 50, panelOutX = -133;
    engine::Color chosenTint{1, 0.9607843f, 0, 1};

    static DrawMode ToolOfIndex(int index);

    void OnClickSwitchGrid(int targetIndex);
    void ButtonState(bool status);  // the button control of every tool button
    void SubGridStatus(int index);  // only sub-grid `index` active

protected:
    void Start() override;

private:
    void Tint(int index, const engine::Color& color) const;
    void SetGridActive(int index, bool active) const;
};

}  // namespace Quillby::Sketchory
