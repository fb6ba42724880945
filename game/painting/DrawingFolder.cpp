// Repairs of a drawing folder, each folder once per process unless a save there failed.
#include "game/painting/DrawingFolder.h"

#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/painting/DrawingWriter.h"
#include "game/painting/NrbfSaveData.h"

namespace Quillby::Sketchory {
namespace fs = std::filesystem;

namespace {
std::mutex openedMutex;
std::set<fs::path>& Opened() {
    static std::set<fs::path> opened;
    return opened;
}

// True when the picture may be behind its record: missing, or not written after it. A
// picture of the same time (a file system with coarse times) is compared byte for byte.
bool PictureMayBeBehind(const fs::path& picture, const fs::path& record) {
    std::error_code ec;
    if (!fs::exists(picture, ec)) return true;
    const auto pictureTime = fs::last_write_time(picture, ec);
    if (ec) return true;
    const auto recordTime = fs::last_write_time(record, ec);
    return !ec && pictureTime <= recordTime;
}
}  // namespace

DrawingFolderRepair RepairDrawingFolder(const fs::path& folder) {
    DrawingFolderRepair repair;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return repair;
    repair.temporariesRemoved = engine::Files::RemoveStaleTemporaries(folder);
    if (repair.temporariesRemoved)
        engine::Log::Info("removed " + std::to_string(repair.temporariesRemoved) + " unfinished temporary file(s) in " +
                          folder.string());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path record = it->path();
        if (record.extension() != ".dat" || !it->is_regular_file(ec)) continue;
        fs::path picture = record;
        picture.replace_extension(".png");
        if (!PictureMayBeBehind(picture, record)) continue;
        std::string error;
        auto file = ReadSaveDataFile(record, &error);
        if (!file) {
            engine::Log::Error("saved drawing \"" + record.string() + "\" cannot be read (" + error + ")");
            continue;
        }
        const auto& png = file->data.mtexture;
        if (!png || png->empty()) continue;
        if (auto current = engine::Files::ReadAll(picture); current && *current == *png) continue;
        if (engine::Files::WriteAtomic(picture, *png, &error)) {
            ++repair.picturesRewritten;
            engine::Log::Info("picture \"" + picture.string() + "\" rewritten from its record");
        } else {
            engine::Log::Error("could not rewrite \"" + picture.string() + "\" from its record: " + error);
        }
    }
    return repair;
}

void OpenDrawingFolder(const fs::path& folder) {
    if (folder.empty()) return;
    const fs::path key = folder.lexically_normal();
    {
        std::lock_guard lock(openedMutex);
        if (Opened().count(key)) return;
    }
    // Nothing of this process may be writing there while pictures are put right.
    DrawingWriter::Instance().WaitAll();
    RepairDrawingFolder(key);
    std::lock_guard lock(openedMutex);
    Opened().insert(key);
}

void RecheckDrawingFolder(const fs::path& folder) {
    std::lock_guard lock(openedMutex);
    Opened().erase(folder.lexically_normal());
}

bool IsDrawingPicture(const fs::path& file) {
    if (file.extension() != ".png") return true;
    fs::path record = file;
    record.replace_extension(".dat");
    std::error_code ec;
    return fs::exists(record, ec);
}

}  // namespace Quillby::Sketchory
