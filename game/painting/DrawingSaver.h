// Writing one body part's drawing: the snapshot encoded as PNG, the ".png" file and the
// ".dat" record, both replaced atomically, the record first: it is the truth (it holds the
// snapshot), and a picture left missing or older by a save cut short is rewritten from it
// when the folder is next opened (DrawingFolder.h). The canvas hands a save over with copies of its buffers and the work
// runs on the background writer; WriteDrawing is the same work done at once, so both
// give the same bytes. Also the `texture` property and `GetSprite` of SaveData.
// Leans on NrbfSaveData.h (the record), engine/gfx/Png.h and PathUtil.h.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "game/painting/SaveData.h"

namespace Quillby::Sketchory {

struct DrawingSave {
    std::filesystem::path recordFile;  // SavePath: the ".dat" file
    SaveData data;                     // all fields but mtexture, which the write fills in
    // The snapshot (width x height RGBA pixels, rows bottom-up), or empty: then the write
    // builds it from the record's two arrays and the initial paint layer below, off the frame.
    std::vector<uint8_t> snapshot;
    std::shared_ptr<const std::vector<uint8_t>> initialLayer;  // toSaveClearPixels of the canvas
    int width = 0, height = 0;
    // Where the record's two arrays go once a queued save is written or replaced: back to
    // the canvas's copies (DrawingMirror.h) when set, else to the buffer pool.
    std::function<void(SaveData&)> giveBack;
};

// Builds the snapshot when it is missing (DrawingSnapshot.h), encodes it (top row first in
// the file), stores it as the record's mtexture,
// logs "SAve Path: " + path, writes the record and then the ".png" at `data.path`.
// False when a file could not be written (logged with its path); when the record could
// not be written the picture is left alone as well.
bool WriteDrawing(DrawingSave& save);

// Queues WriteDrawing on the background writer. A save of the same body part that has not
// started yet is replaced by this one. The save's three canvas-sized buffers go back
// (giveBack, or the buffer pool) when the write is done.
void QueueDrawing(DrawingSave save);

// A buffer of exactly `bytes` bytes whose content is unspecified (the caller overwrites all
// of it): a recycled one when the pool has one of that size, so a save on the frame does
// not pay for fresh pages. Thread-safe.
std::vector<uint8_t> TakeDrawingBuffer(size_t bytes);
void ReturnDrawingBuffer(std::vector<uint8_t> buffer);

// The `texture` property of SaveData: stores `png` as mtexture, queues the same bytes for
// the file `path` (PathUtil::SaveTexture) and logs "SAve Path: " + path.
void SetTexture(SaveData& data, std::vector<uint8_t> png);

// `GetSprite`: the ".png" at `path` as a sprite covering the whole picture, pivot (0, 0),
// 100 pixels per unit; null when the file is missing or unreadable.
std::shared_ptr<engine::Sprite> GetSprite(const SaveData& data);

}  // namespace Quillby::Sketchory
