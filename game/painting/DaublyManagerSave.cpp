// DaublyManager, save: the current body part's drawing written as a ".dat" record and a
// ".png" snapshot, its pixels read back when the child revisits it, and the
// save-and-evaluate routine that decides when the body part is done.
//
// A save copies, on the frame, the tiles of the two buffers written since the copies it
// reuses were made (DrawingMirror.h); the snapshot, its PNG encoding and both file
// writes run on the background writer from those copies, with the same bytes a synchronous
// save would give. Readers of the files
// wait for their pending writes. A record that cannot be read, or whose arrays do not fit
// the canvas, is reported with its path and leaves the canvas as cleared.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/DrawingMirror.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/GameText.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"
#include "game/painting/ProgressCount.h"

namespace Quillby::Sketchory {

void DaublyManager::SaveGame() {
    if (SavePath.empty() || pixels.empty()) return;
    CreateDirectoryIfNoExistsForFileName(SavePath);

    DrawingSave save;
    save.recordFile = SavePath;
    save.width = texWidth;
    save.height = texHeight;
    const size_t bytes = size_t(texWidth) * size_t(texHeight) * 4;
    if (pixels.size() == bytes && toSavePixels.size() == bytes) {
        // The copies kept from earlier saves, brought up to date with the tiles written since.
        if (dirtyTiles.Width() != texWidth || dirtyTiles.Height() != texHeight) dirtyTiles.Resize(texWidth, texHeight);
        if (!saveMirror) saveMirror = std::make_shared<DrawingMirror>();
        saveMirror->Fill(save, pixels, toSavePixels, texWidth, dirtyTiles);
    } else {
        // Buffers that do not fit the canvas's size: whole copies, as they stand.
        save.data.savedPixels = TakeDrawingBuffer(pixels.size());
        std::memcpy(save.data.savedPixels->data(), pixels.data(), pixels.size());
        const size_t drawn = std::min(toSavePixels.size(), pixels.size());
        save.data.savedPixelsOnlyDrawn = TakeDrawingBuffer(drawn);
        std::memcpy(save.data.savedPixelsOnlyDrawn->data(), toSavePixels.data(), drawn);
    }
    // The snapshot is built by the writer from these copies and the body part's initial
    // paint layer, which changes only at set-up and is shared rather than copied.
    if (!savedInitialLayer || savedInitialLayerGeneration != initialLayerGeneration) {
        savedInitialLayer = std::make_shared<const Bytes>(toSaveClearPixels);
        savedInitialLayerGeneration = initialLayerGeneration;
    }
    save.initialLayer = savedInitialLayer;
    // The snapshot sits beside the record under the same name.
    save.data.path = std::filesystem::path(SavePath).replace_extension(".png").string();
    save.data.targetCamPositionX = targetCamPosition.x;
    save.data.targetCamPositionY = targetCamPosition.y;
    save.data.targetCamPositionZ = targetCamPosition.z;
    save.data.targetCamSize = targetCamSize;
    QueueDrawing(std::move(save));
}

int DaublyManager::StaleSaveTiles() const {
    if (!saveMirror) return dirtyTiles.TileCount();
    return saveMirror->StaleTiles(pixels, toSavePixels, texWidth, dirtyTiles);
}

void DaublyManager::LoadGame() {
    const bool restore = isBackButtonUsed || restoreSavedPixels;
    restoreSavedPixels = false;
    if (restore && !SavePath.empty()) {
        PathUtil::WaitForPendingWrite(SavePath);
        std::error_code ec;
        if (std::filesystem::exists(SavePath, ec)) {
            std::string error;
            auto file = ReadSaveDataFile(SavePath, &error);
            if (!file) {
                engine::Log::Error("saved drawing \"" + SavePath + "\" cannot be read (" + error + "): starting cleared");
            } else if (!file->data.savedPixels || !file->data.savedPixelsOnlyDrawn ||
                       file->data.savedPixels->size() != pixels.size() ||
                       file->data.savedPixelsOnlyDrawn->size() != toSavePixels.size()) {
                engine::Log::Error("saved drawing \"" + SavePath + "\" does not fit the " + std::to_string(texWidth) + " x " +
                                   std::to_string(texHeight) + " canvas: starting cleared");
            } else {
                pixels = std::move(*file->data.savedPixels);
                toSavePixels = std::move(*file->data.savedPixelsOnlyDrawn);
                dirtyTiles.MarkAll();
            }
        }
    }
    isGoingForward = false;
}

void DaublyManager::LoadImageAsCanvas() {
    LoadGame();
    UpdateTexture();
}

engine::Routine DaublyManager::TakeScreenShot() {
    IsAbleToSaveGame = false;
    CaptureHistoryStep();
    SaveGame();
    const ProgressCounts c = CountProgress(pixels, size_t(texWidth) * size_t(texHeight));
    // Float division: a share of a zero total is infinite or not a number and never below 40.
    const float black = float(c.blackRemaining) / float(totalBlackPixels) * 100.0f;
    const float total = float(c.unpainted) / float(totalcolorPixels) * 100.0f;
    const float white = float(c.whiteRemaining) / float(totalWhitePixels) * 100.0f;
    const float light = float(c.lightBlueRemaining) / float(totalLightBluePixels) * 100.0f;
    const std::string blackText = "Black Area " + FloatString(black) + "%";
    const std::string totalText = "Total Area " + FloatString(total) + "%";
    if (BlackPixelsText) BlackPixelsText->text = blackText;
    if (totalPixelsText) totalPixelsText->text = totalText;
    engine::Log::Info(blackText);
    engine::Log::Info(totalText);
    if (black < 40 || white < 40 || light < 40) LoadNextImage = true;
    co_await engine::EndOfFrame{};
}

void DaublyManager::CreateDirectoryIfNoExistsForFileName(const std::string& filePath) {
    PathUtil::CreateDirectoryIfNoExistsForFileName(filePath);
}

void DaublyManager::CreateDirectoryIfNoExists(const std::string& directoryPath) {
    PathUtil::CreateDirectoryIfNoExists(directoryPath);
}

}  // namespace Quillby::Sketchory
