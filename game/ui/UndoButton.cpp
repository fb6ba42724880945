// The undo button: the tap and the dimmed icon.
#include "game/ui/UndoButton.h"

#include "game/painting/DaublyManager.h"
#include "game/ui/PlayAudio.h"

namespace Quillby::Sketchory {

void UndoButton::OnClick() {
    const bool undone = paint && paint->UndoStep();
    if (!voices) return;
    if (undone) voices->OnRewind();
    else voices->OnSingleClick();
}

void UndoButton::Update() {
    if (icon) icon->color.a = paint && paint->CanUndoStep() ? 1.0f : kDimmedAlpha;
}

}  // namespace Quillby::Sketchory
