// SaveData comparison: by content, and for the floats by bit pattern, since the record
// keeps bits rather than values. Nothing else lives here; the codec is NrbfSaveData.
#include "game/painting/SaveData.h"

#include <bit>

namespace Quillby::Sketchory {

namespace {
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
}  // namespace

bool SaveData::IsIdentical(const SaveData& other) const {
    return path == other.path && savedPixels == other.savedPixels &&
           savedPixelsOnlyDrawn == other.savedPixelsOnlyDrawn && mtexture == other.mtexture &&
           SameBits(targetCamPositionX, other.targetCamPositionX) &&
           SameBits(targetCamPositionY, other.targetCamPositionY) &&
           SameBits(targetCamPositionZ, other.targetCamPositionZ) &&
           SameBits(targetCamSize, other.targetCamSize);
}

}  // namespace Quillby::Sketchory
