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

bool MoveThroughHistory(DaublyManager& m, bool back) {
    if (m.InTransition() || !m.history.Active()) return false;
    m.FinishFillRevealNow();
    // A step not yet ended (a stroke still held, a save skipped while the camera moved) is
    // the one an undo takes back; before a redo it is new painting, which drops the redo.
    m.CaptureHistoryStep();
    if (!(back ? m.history.Undo(LayersOf(m), &m.dirtyTiles) : m.history.Redo(LayersOf(m), &m.dirtyTiles))) return false;
    // The evaluation decides afresh whether the part is done; the child sees the result first.
    m.LoadNextImage = false;
    m.nextPicRemainingTime = 0;
    m.UpdateTexture();
    m.StartRoutine(m.TakeScreenShot());
    return true;
}
}  // namespace

void DaublyManager::ResetHistory() {
    if (!history.Reset(texWidth, texHeight, ConstLayersOf(*this))) history.Clear();
}

void DaublyManager::CaptureHistoryStep() { history.Capture(ConstLayersOf(*this)); }

bool DaublyManager::CanUndoStep() const {
    return !InTransition() && history.Active() &&
           (history.CanUndo() || IsAbleToSaveGame || fillAnimate || fillValue > 0);
}

bool DaublyManager::UndoStep() { return MoveThroughHistory(*this, true); }

bool DaublyManager::RedoStep() { return MoveThroughHistory(*this, false); }

void DaublyManager::HandleHistoryKeys() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.KeyDown("ctrl+z")) UndoStep();
    if (input.KeyDown("ctrl+shift+z")) RedoStep();
}

}  // namespace Quillby::Sketchory
