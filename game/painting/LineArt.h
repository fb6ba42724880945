// The body part's drawn lines over a child's painting. The bucket and the brushes paint
// over the part's outline and its face (the canvas treats every opaque pixel as
// paintable), and the saved snapshot keeps only the paint there; a character dressed with
// such snapshots would lose its eyes, mouth and outline. The lines are the picture's two
// greys, the same pixels the painting progress counts as black.
#pragma once
#include "engine/gfx/Color.h"
#include "engine/gfx/Texture.h"

namespace Quillby::Sketchory {

// r = g = b = 76 or 179 with any alpha but 0.
constexpr bool IsLinePixel(engine::Color32 c) {
    return c.a != 0 && c.r == c.g && c.g == c.b && (c.r == 76 || c.r == 179);
}

// Copies every line pixel of `uncoloured` onto `painting` (opaque) and applies it. False,
// and `painting` untouched, when the two differ in size.
bool StampLineArt(engine::Texture& painting, const engine::Texture& uncoloured);

}  // namespace Quillby::Sketchory
