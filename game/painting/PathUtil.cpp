// PathUtil on the background writer (writes) and engine::Files (reads, folders).
#include "game/painting/PathUtil.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/painting/DrawingFolder.h"
#include "game/painting/DrawingWriter.h"

namespace Quillby::Sketchory {

const std::string PathUtil::kReadTextureName = "uniqueNameToSearch" + std::string(73, '#');

void PathUtil::SaveTexture(const std::string& Path, std::vector<uint8_t> data) {
    // The job owns its own copy of the path and the moved-in bytes, because it runs after the
    // caller has returned. The path in braces is the key that WaitFor later matches, so both must
    // use the same spelling.
    DrawingWriter::Instance().Submit({Path}, [Path, data = std::move(data)] {
        std::string error;
        if (!engine::Files::WriteAtomic(Path, data, &error))
            engine::Log::Error("could not write \"" + Path + "\": " + error);
    });
}

std::shared_ptr<engine::Texture> PathUtil::ReadAllByt(const std::string& path) {
    // Must come before the existence check: a first save still in the queue has no file yet and
    // would be taken for a missing drawing.
    WaitForPendingWrite(path);
    std::error_code ec;
    // With the error code passed in, a failed lookup does not throw; it ends as null, without a
    // log line.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    if (!IsDrawingPicture(path)) {
        engine::Log::Warning("\"" + path + "\" has no record beside it and is not taken for a drawing");
        return nullptr;
    }
    std::string error;
    auto bytes = engine::Files::ReadAll(path, &error);
    if (!bytes) {
        engine::Log::Error("could not read \"" + path + "\": " + error);
        return nullptr;
    }
    // The 10 by 10 size is only a starting value; LoadImage gives the texture the picture's own
    // size.
    auto texture = engine::Texture::Create(10, 10);
    if (!texture->LoadImage(*bytes)) {
        engine::Log::Error("\"" + path + "\" is not a readable image");
        return nullptr;
    }
    texture->name = kReadTextureName;
    return texture;
}

void PathUtil::CreateDirectoryIfNoExistsForFileName(const std::string& filePath) {
    // "saves/a.png" gives "saves"; a bare "a.png" gives an empty parent, so there is nothing to
    // create.
    std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
    if (!parent.empty()) CreateDirectoryIfNoExists(parent.string());
}

void PathUtil::CreateDirectoryIfNoExists(const std::string& directoryPath) {
    std::string error;
    if (!engine::Files::EnsureDirectory(directoryPath, &error))
        engine::Log::Error("could not create the folder \"" + directoryPath + "\": " + error);
}

void PathUtil::WaitForPendingWrite(const std::string& path) {
    DrawingWriter::Instance().WaitFor(path);
    const std::filesystem::path file(path);
    // Runs after the wait, so this file's queued write has finished before its folder is put
    // right.
    if (file.extension() == ".dat" || file.extension() == ".png") OpenDrawingFolder(file.parent_path());
}

// The qualified name reaches the namespace's free function; unqualified, the call would find this
// method and recurse without end.
void PathUtil::OpenDrawingFolder(const std::string& folder) { Quillby::Sketchory::OpenDrawingFolder(folder); }

// Unlike WaitForPendingWrite, this opens no folder.
void PathUtil::WaitForPendingWrites() { DrawingWriter::Instance().WaitAll(); }

}  // namespace Quillby::Sketchory
