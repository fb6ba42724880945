// The snapshot picture of a saved body part, built from the canvas's buffers: white where
// nothing was painted (opaque on the white interior, transparent elsewhere), the paint
// layer's colour with the canvas's alpha where something was. Pure function over buffers,
// one pass; the PNG encoding and the files are the saver's (DrawingSaver.h).
#pragma once
#include <cstdint>
#include <span>

namespace Quillby::Sketchory {

// All four spans hold `pixelCount` RGBA pixels (rows bottom-up); `out` receives the
// snapshot in the same layout. A pixel counts as unpainted when its four paint-layer bytes
// equal the initial paint layer's, even if the child painted exactly those values.
void BuildDrawingSnapshot(std::span<const uint8_t> toSavePixels, std::span<const uint8_t> toSaveClearPixels,
                          std::span<const uint8_t> pixels, std::span<uint8_t> out);

}  // namespace Quillby::Sketchory
