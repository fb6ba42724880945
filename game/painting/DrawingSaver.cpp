#include "game/painting/DrawingSaver.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "game/painting/DrawingWriter.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"

namespace Quillby::Sketchory {

bool WriteDrawing(DrawingSave& save) {
    std::vector<uint8_t> png =
        engine::EncodePng(save.snapshot.data(), save.width, save.height, 4, engine::RowOrder::BottomUp);
    save.snapshot.clear();
    save.snapshot.shrink_to_fit();
    save.data.mtexture = std::move(png);
    const std::string path = save.data.path.value_or("");
    engine::Log::Info("SAve Path: " + path);

    bool ok = true;
    std::string error;
    if (!path.empty() && !engine::Files::WriteAtomic(path, *save.data.mtexture, &error)) {
        engine::Log::Error("could not write \"" + path + "\": " + error);
        ok = false;
    }
    if (!WriteSaveDataFile(save.recordFile, save.data, {}, &error)) {
        engine::Log::Error("could not write \"" + save.recordFile.string() + "\": " + error);
        ok = false;
    }
    return ok;
}

void QueueDrawing(DrawingSave save) {
    std::vector<std::filesystem::path> files{save.recordFile};
    if (save.data.path && !save.data.path->empty()) files.emplace_back(*save.data.path);
    // std::function needs a copyable callable: the buffers travel in a shared holder.
    auto holder = std::make_shared<DrawingSave>(std::move(save));
    DrawingWriter::Instance().Submit(std::move(files), [holder] { WriteDrawing(*holder); });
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
