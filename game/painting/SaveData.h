// SaveData: the saved-drawing record of one body part, as plain data (what a ".dat" file
// holds). The file format is in NrbfSaveData.h; the `texture` property and `GetSprite`,
// which need engine textures and the snapshot writer, belong to the painting canvas.
// Leans on the standard library only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillby::Sketchory {

// Fields in declaration order (the order of the record's members). A null member is
// nullopt and stays distinct from an empty one: path "" and an array of length 0 are
// written as values, not as nulls.
struct SaveData {
    std::optional<std::string> path{};                         // the ".png" snapshot's full path, UTF-8
    std::optional<std::vector<uint8_t>> savedPixels{};         // canvas `pixels`: RGBA, rows bottom-up
    std::optional<std::vector<uint8_t>> savedPixelsOnlyDrawn{};  // paint layer `toSavePixels`, same layout
    std::optional<std::vector<uint8_t>> mtexture{};            // PNG-encoded snapshot
    float targetCamPositionX = 0;                              // camera target when saved
    float targetCamPositionY = 0;
    float targetCamPositionZ = 0;
    float targetCamSize = 0;                                   // camera target's orthographic size

    // Same content, the floats compared by bit pattern: -0 differs from 0 and a NaN
    // equals the same NaN, because the record keeps the bits, not the values.
    bool IsIdentical(const SaveData& other) const;
};

}  // namespace Quillby::Sketchory
