// Re-mapped copies: a copy of a region or mesh attachment whose image is a given picture
// (a whole texture or a rectangle of one) instead of its atlas region. The copy gets a
// page and a region of its own and a material derived from a source material, so it can
// be put into a skin under the template's key. Geometry and placement follow the
// settings below. Main thread only; leans on RegionTextures.h for the pixels.
#pragma once
#include <memory>

#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "skeleton/Attachment.h"

namespace skeleton {

struct RemapSettings {
    // The copy draws a premultiplied copy of the picture's pixels (from the region-texture
    // cache) with a Premultiplied material; otherwise the picture's texture itself.
    bool premultiplyAlpha = true;
    // A mesh copy shares the template's vertices, triangles and weights; otherwise it gets
    // a copy of them.
    bool linkedMesh = true;
    // A region copy keeps the template's width and height; otherwise they are the
    // picture's size in pixels.
    bool useOriginalRegionSize = false;
    // A mesh copy's UVs move so that the picture's pivot sits where the image's centre was.
    bool pivotShiftsMeshUVs = false;
    // A region copy keeps the template's scale; otherwise its scale is 1 / the picture's
    // pixels per unit, so that it measures the picture's size in world units.
    bool useOriginalRegionScale = false;
};

// The copy, or null when it cannot be made: the template is of another kind, the picture
// has no texture, or its rectangle holds no pixels. Offset, rotation, tint and key come
// from the template. The copy's material is a copy of `sourceMaterial` (a new
// Premultiplied material when null) whose "_MainTex" is the copy's texture.
std::shared_ptr<Attachment> RemapAttachment(const Attachment& source, const engine::Sprite& picture,
                                            const std::shared_ptr<engine::Material>& sourceMaterial,
                                            const RemapSettings& settings = {});

}  // namespace skeleton
