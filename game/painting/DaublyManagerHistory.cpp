// DaublyManager, history: undo and redo within the current body part. Steps end where the
// drawing is saved (TakeScreenShot); a new canvas starts a new history from the pixels it
// was built with, so a body part revisited starts from its saved drawing. An undo or redo
// shows the result and goes through the save-and-evaluate routine, so the files on disk
// and the progress always follow what the child sees.
#include "engine/core/Engine.h"
#include "game/painting/DaublyManager.h"

namespace Quillby::Sketchory {

namespace {
CanvasHistory::Layers LayersOf(DaublyManager& m) { return {m.pixels, m.toSavePixels}; }
CanvasHistory::ConstLayers ConstLayersOf(const DaublyManager& m) { return {m.pixels, m.toSavePixels}; }
}  // namespace

void DaublyManager::ResetHistory() {
    if (!history.Reset(texWidth, texHeight, ConstLayersOf(*this))) history.Clear();
}

void DaublyManager::CaptureHistoryStep() { history.Capture(ConstLayersOf(*this)); }

bool DaublyManager::CanUndoStep() const {
    return !InTransition() && history.Active() &&
           (history.CanUndo() || IsAbleToSaveGame || fillAnimate || fillValue > 0);
}

bool DaublyManager::UndoStep() {
    if (InTransition() || !history.Active()) return false;
    FinishFillRevealNow();
    // A step not yet ended (a stroke still held, a save skipped while the camera moved)
    // is the one undone.
    CaptureHistoryStep();
    if (!history.Undo(LayersOf(*this))) return false;
    dirtyTiles.MarkAll();  // the step's tiles were written back
    // The evaluation decides afresh whether the part is done; the child sees the result first.
    LoadNextImage = false;
    nextPicRemainingTime = 0;
    textureNeedsUpdate = false;
    UpdateTexture();
    StartRoutine(TakeScreenShot());
    return true;
}

bool DaublyManager::RedoStep() {
    if (InTransition() || !history.Active()) return false;
    FinishFillRevealNow();
    // Painting since the last undo is a new step, and it drops what could be redone.
    CaptureHistoryStep();
    if (!history.Redo(LayersOf(*this))) return false;
    dirtyTiles.MarkAll();
    nextPicRemainingTime = 0;
    textureNeedsUpdate = false;
    UpdateTexture();
    StartRoutine(TakeScreenShot());
    return true;
}

void DaublyManager::HandleHistoryKeys() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.KeyDown("ctrl+z")) UndoStep();
    if (input.KeyDown("ctrl+shift+z")) RedoStep();
}

}  // namespace Quillby::Sketchory
