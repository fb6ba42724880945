// One body part's save: the buffer pool, the snapshot built when missing, the PNG, then the
// two atomic file writes, record first; queued saves hand their buffers back when written or replaced.
#include "game/painting/DrawingSaver.h"

#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "game/painting/DrawingFolder.h"
#include "game/painting/DrawingSnapshot.h"
#include "game/painting/DrawingWriter.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"

namespace Quillby::Sketchory {

namespace {
// Recycled canvas-sized buffers: a few saves' worth is enough, since the writer replaces
// queued saves of the same body part.
constexpr size_t kPoolLimit = 9;
std::mutex poolMutex;
std::vector<std::vector<uint8_t>>& Pool() {
    static std::vector<std::vector<uint8_t>> pool;
    return pool;
}
}  // namespace

std::vector<uint8_t> TakeDrawingBuffer(size_t bytes) {
    {
        std::lock_guard lock(poolMutex);
        auto& pool = Pool();
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (it->size() == bytes) {
                std::vector<uint8_t> v = std::move(*it);
                pool.erase(it);
                return v;
            }
    }
    return std::vector<uint8_t>(bytes);
}

void ReturnDrawingBuffer(std::vector<uint8_t> buffer) {
    if (buffer.empty()) return;
    std::lock_guard lock(poolMutex);
    auto& pool = Pool();
    if (pool.size() >= kPoolLimit) pool.erase(pool.begin());
    pool.push_back(std::move(buffer));
}

bool WriteDrawing(DrawingSave& save) {
    const size_t bytes = size_t(save.width) * size_t(save.height) * 4;
    if (save.snapshot.empty() && save.initialLayer && save.data.savedPixels && save.data.savedPixelsOnlyDrawn) {
        save.snapshot = TakeDrawingBuffer(bytes);
        BuildDrawingSnapshot(*save.data.savedPixelsOnlyDrawn, *save.initialLayer, *save.data.savedPixels, save.snapshot);
    }
    if (save.snapshot.size() != bytes) save.snapshot.assign(bytes, 0);  // nothing to show: transparent
    std::vector<uint8_t> png =
        engine::EncodePng(save.snapshot.data(), save.width, save.height, 4, engine::RowOrder::BottomUp);
    save.data.mtexture = std::move(png);
    const std::string path = save.data.path.value_or("");
    engine::Log::Info("SAve Path: " + path);

    // The record first: it holds the snapshot, so a save cut short after it leaves a
    // picture that the next opening of the folder rewrites from the record
    // (DrawingFolder.h). A record that could not be written leaves the old pair alone.
    std::string error;
    if (!WriteSaveDataFile(save.recordFile, save.data, {}, &error)) {
        engine::Log::Error("could not write \"" + save.recordFile.string() + "\": " + error);
        return false;
    }
    if (!path.empty() && !engine::Files::WriteAtomic(path, *save.data.mtexture, &error)) {
        engine::Log::Error("could not write \"" + path + "\": " + error);
        RecheckDrawingFolder(std::filesystem::path(path).parent_path());
        return false;
    }
    return true;
}

void QueueDrawing(DrawingSave save) {
    std::vector<std::filesystem::path> files{save.recordFile};
    if (save.data.path && !save.data.path->empty()) files.emplace_back(*save.data.path);
    // std::function needs a copyable callable: the buffers travel in a shared holder, which
    // hands them back to the pool whether the save was written or replaced by a later one.
    struct Held {
        explicit Held(DrawingSave s) : save(std::move(s)) {}
        Held(const Held&) = delete;
        DrawingSave save;
        ~Held() {
            ReturnDrawingBuffer(std::move(save.snapshot));
            if (save.giveBack) {
                save.giveBack(save.data);
                return;
            }
            if (save.data.savedPixels) ReturnDrawingBuffer(std::move(*save.data.savedPixels));
            if (save.data.savedPixelsOnlyDrawn) ReturnDrawingBuffer(std::move(*save.data.savedPixelsOnlyDrawn));
        }
    };
    auto holder = std::make_shared<Held>(std::move(save));
    DrawingWriter::Instance().Submit(std::move(files), [holder] { WriteDrawing(holder->save); });
}

void SetTexture(SaveData& data, std::vector<uint8_t> png) {
    data.mtexture = png;
    const std::string path = data.path.value_or("");
    if (!path.empty()) PathUtil::SaveTexture(path, std::move(png));
    engine::Log::Info("SAve Path: " + path);
}

std::shared_ptr<engine::Sprite> GetSprite(const SaveData& data) {
    if (!data.path) return nullptr;
    auto texture = PathUtil::ReadAllByt(*data.path);
    if (!texture) return nullptr;
    engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
    return engine::Sprite::Create(texture, whole, {0, 0}, 100.0f);
}

}  // namespace Quillby::Sketchory
