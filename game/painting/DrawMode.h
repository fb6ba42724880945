// DrawMode: the painting tool of the canvas, as stored (a 32-bit int) and as the palette
// selects it. The values are fixed: remembered tool choices and scene bindings use them.
#pragma once
#include <cstdint>

namespace Quillby::Sketchory {

enum class DrawMode : int32_t {
    Default = 0,           // pencil: round stamp of the paint colour
    CustomBrush = 1,       // textured brush: rotated stamps of a brush image
    FloodFill = 2,         // paint bucket
    Pattern = 3,           // roller: round stamp of the tiled pattern
    ShapeLines = 4,        // never active: selecting it gives Default
    Eraser = 5,            // round stamp restoring the clearing image
    FloodFillPattern = 6,  // rainbow (pattern) bucket
    Sticker = 7,           // one sticker per touch
};

}  // namespace Quillby::Sketchory
