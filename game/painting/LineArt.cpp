/*
 * Reads both pictures into memory, overwrites the painting's copy wherever the other has a line
 * pixel, and writes it back in one go; a size mismatch leaves before anything is read.
 */
#include "game/painting/LineArt.h"

#include <vector>

namespace Quillby::Sketchory {

bool StampLineArt(engine::Texture& painting, const engine::Texture& uncoloured) {
    if (painting.Width() != uncoloured.Width() || painting.Height() != uncoloured.Height()) return false;
    const std::vector<engine::Color32> lines = uncoloured.GetPixels32();
    std::vector<engine::Color32> out = painting.GetPixels32();
    for (size_t i = 0; i < out.size() && i < lines.size(); ++i)
        if (IsLinePixel(lines[i])) out[i] = {lines[i].r, lines[i].g, lines[i].b, 255};
    painting.SetPixels32(out);
    painting.Apply();
    return true;
}

}  // namespace Quillby::Sketchory
