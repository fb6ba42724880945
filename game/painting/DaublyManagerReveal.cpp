// DaublyManager, reveal: after a bucket fill the overlay plane in front of the canvas shows
// the new paint layer growing from the tap over 25 passes of 0.04; then the canvas is
// uploaded, the overlay cleared and the drawing saved and evaluated. The canvas texture
// keeps the old pixels until then. An undo cuts a running reveal short (FinishFillRevealNow).
// The fill is done at the tap, so the passes after the first bring the save's copies and the
// undo step up to date a share of the tiles each, and the frame the reveal ends only finishes
// what is still stale (nothing, unless the canvas was written meanwhile).
#include <algorithm>

#include "game/painting/DaublyManager.h"
#include "game/painting/DrawingMirror.h"

namespace Quillby::Sketchory {

namespace {
constexpr int kRevealPasses = 25;  // of 0.04 each, the first in the tap's frame

// Of `waiting` tiles, this pass's share when `passesLeft` passes (this one included) share them.
int Share(int waiting, int passesLeft) { return (waiting + passesLeft - 1) / std::max(passesLeft, 1); }
}  // namespace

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

void DaublyManager::PrepareSaveAhead(int passesLeft) {
    const size_t bytes = size_t(texWidth) * size_t(texHeight) * 4;
    if (pixels.size() != bytes || toSavePixels.size() != bytes || dirtyTiles.Width() != texWidth ||
        dirtyTiles.Height() != texHeight)
        return;
    // An even share of what is still waiting, so no pass takes much more than another.
    if (!SavePath.empty()) {  // as SaveGame, which saves nothing without a path
        if (!saveMirror) saveMirror = std::make_shared<DrawingMirror>();
        const int waiting = saveMirror->StaleTiles(pixels, toSavePixels, texWidth, dirtyTiles);
        saveMirror->Advance(pixels, toSavePixels, texWidth, dirtyTiles, Share(waiting, passesLeft));
    }
    history.Prepare({pixels, toSavePixels}, dirtyTiles, Share(history.Waiting(dirtyTiles), passesLeft));
}

engine::Routine DaublyManager::updateColorsAndAnimate() {
    for (int pass = 0;; ++pass) {
        if (!fillAnimate) {
            if (radialMat) radialMat->SetMainTexture(nullptr);
            UpdateTexture();
            StartRoutine(TakeScreenShot());
            co_return;
        }
        if (pass > 0) PrepareSaveAhead(kRevealPasses - pass);  // the tap's frame has the fill itself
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
