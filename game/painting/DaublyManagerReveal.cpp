// DaublyManager, reveal: after a bucket fill the overlay plane in front of the canvas shows
// the new paint layer growing from the tap over 25 passes of 0.04; then the canvas is
// uploaded, the overlay cleared and the drawing saved and evaluated. The canvas texture
// keeps the old pixels until then. An undo cuts a running reveal short (FinishFillRevealNow).
#include "game/painting/DaublyManager.h"

namespace Quillby::Sketchory {

void DaublyManager::StartFillAnimation(float u, float v) {
    if (tex && tex->LoadRawTextureData(toSavePixels)) tex->Apply();
    fillAnimate = true;
    if (radialMat) {
        radialMat->SetMainTexture(tex);
        radialMat->SetFloat(FILL_VALUE_ID, 0.0f);
        radialMat->SetVector(MOUSE_VALUE_ID, {u, v, 0.0f, 1.0f});
    }
    revealRoutine = StartRoutine(updateColorsAndAnimate());
}

void DaublyManager::FinishFillRevealNow() {
    if (!revealRoutine.IsRunning() && !fillAnimate && fillValue == 0) return;
    revealRoutine.Stop();
    fillAnimate = false;
    fillValue = 0;
    if (radialMat) {
        radialMat->SetFloat(FILL_VALUE_ID, 0.0f);
        radialMat->SetMainTexture(nullptr);
    }
    UpdateTexture();
}

engine::Routine DaublyManager::updateColorsAndAnimate() {
    for (;;) {
        if (!fillAnimate) {
            if (radialMat) radialMat->SetMainTexture(nullptr);
            UpdateTexture();
            StartRoutine(TakeScreenShot());
            co_return;
        }
        // Single-precision steps: the 25th pass reaches 1.0000001.
        fillValue += 0.04f;
        if (radialMat) radialMat->SetFloat(FILL_VALUE_ID, fillValue);
        if (fillValue >= 1.0f) {
            fillValue = 0;
            fillAnimate = false;
        }
        co_await engine::WaitSeconds{0.02f};
    }
}

}  // namespace Quillby::Sketchory
