// UndoButton: the tool bar's undo button. A tap undoes the canvas's last step with the
// rewind sound, or only clicks when there is nothing to undo; the icon is dimmed while
// nothing can be undone. The button itself (face, touch area) is made by the scene.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace Quillby::Sketchory {

class DaublyManager;
class PlayAudio;

class UndoButton : public engine::ComponentOf<UndoButton> {
public:
    static constexpr float kDimmedAlpha = 0.35f;

    DaublyManager* paint = nullptr;
    PlayAudio* voices = nullptr;      // none: silent
    engine::Graphic* icon = nullptr;  // dimmed while there is nothing to undo

    void OnClick();

protected:
    void Update() override;
};

}  // namespace Quillby::Sketchory
