// The painted thumbnail of a finished character: the part of the shown screen around the
// character, scaled to fit 256 x 256, written as "thumbnail.png" in its drawing folder.
// The selection tile shows it over the uncoloured picture, so a child finds the
// characters it coloured. Leans on the screen read-back and the PNG encoder.
#pragma once
#include <filesystem>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/core/Transform.h"

namespace Quillby::Sketchory {

// The screen rectangle (pixels, origin lower left) that the mesh bounds cover when drawn
// with `transform` through `camera`, grown by `margin` of its size on each side and kept
// on the screen; empty (zero size) when nothing of it is on the screen.
struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
};
ScreenBox ScreenBoxOf(const engine::Camera& camera, const engine::Transform& transform, const engine::Bounds& bounds,
                      int screenWidth, int screenHeight, float margin = 0.08f);

// Reads the screen and has the box's pixels, scaled to fit 256 x 256 (transparent around),
// written to `file` in the background. False (logged) when the screen cannot be read; a
// write that fails is logged when it does.
bool SavePaintedThumbnail(const ScreenBox& box, const std::filesystem::path& file);
// Returns once no thumbnail write of `file` is queued or running: call before reading it.
void WaitForThumbnail(const std::filesystem::path& file);

}  // namespace Quillby::Sketchory
