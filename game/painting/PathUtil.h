// PathUtil: the file operations of saved drawings. PNG snapshots are written by the one
// background writer (DrawingWriter.h), atomically, never interleaving with another write
// of the same file; every read first waits for that file's pending writes. Errors are
// logged with the path, never thrown. Leans on engine/core/Files and engine/gfx/Texture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace Quillby::Sketchory {

class PathUtil {
public:
    // The name given to textures read by ReadAllByt: "uniqueNameToSearch" and 73 '#'.
    static const std::string kReadTextureName;

    // Queues a write of `data` to the file `Path` (its folder made when missing) and
    // returns at once; a later SaveTexture of the same file replaces a write not yet begun.
    static void SaveTexture(const std::string& Path, std::vector<uint8_t> data);

    // The image file at `path` as a new texture (its size, applied), named
    // kReadTextureName; null when the file does not exist or cannot be decoded (logged),
    // and for a ".png" without its ".dat" record beside it (not a drawing).
    static std::shared_ptr<engine::Texture> ReadAllByt(const std::string& path);

    // Creates the folder part of `filePath`, or `directoryPath` itself, when missing.
    static void CreateDirectoryIfNoExistsForFileName(const std::string& filePath);
    static void CreateDirectoryIfNoExists(const std::string& directoryPath);

    // Blocks until the pending writes of `path` (or of every drawing file) have finished.
    // For a ".dat" or ".png" it also opens the file's drawing folder (OpenDrawingFolder).
    static void WaitForPendingWrite(const std::string& path);
    // Puts the folder right once per process before it is read: stale temporary files
    // removed, pictures behind their records rewritten (DrawingFolder.h).
    static void OpenDrawingFolder(const std::string& folder);
    static void WaitForPendingWrites();
};

}  // namespace Quillby::Sketchory
