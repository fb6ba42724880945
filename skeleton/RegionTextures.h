// Atlas regions and pictures as pixels of their own: standalone textures cut from a
// region, pictures (sprites) of a region, premultiplied copies, and the process-wide cache
// of premultiplied textures that re-mapped attachments draw with. Main thread only.
// Not a packer and not a scaler; leans on engine::Texture's CopyRect.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "skeleton/Atlas.h"

namespace skeleton {

// The region's packed rectangle on its page texture, in texture pixels. When the texture
// is not the page's nominal size (a scaled page), x and width scale by texture width /
// page width, y and height by texture height / page height, truncated to whole pixels.
engine::Rect RegionRectOnTexture(const AtlasRegion& region);

struct RegionTextureOptions {
    bool premultiply = false;  // premultiplied colours instead of straight alpha
};

// A new RGBA32 texture of the region's packed pixels, named after the region, with the
// page texture's filter, anisotropy and wrap modes, applied once. Pixels come out
// straight (un-premultiplied from a premultiplied page) unless asked otherwise. Null when
// the region has no page texture or an empty rectangle. Not cached: the caller owns it.
std::shared_ptr<engine::Texture> ToTexture(const AtlasRegion& region, const RegionTextureOptions& options = {});

// A picture of the region on its page texture at `pixelsPerUnit`, pivot at the centre of
// the original (untrimmed) image. Null when the region has no page texture.
std::shared_ptr<engine::Sprite> ToPicture(const AtlasRegion& region, float pixelsPerUnit = 100.0f);

// Colour channels times alpha, rounded: (c x a + 127) / 255, in place over RGBA bytes.
void PremultiplyPixels(std::span<uint8_t> rgba);

// A new RGBA32 texture holding the premultiplied pixels of `rect` (texture pixels, clipped
// to the source), with the source's name and sampling settings, applied once. Null when
// nothing of the rectangle lies inside.
std::shared_ptr<engine::Texture> PremultipliedCopy(const engine::Texture& source, engine::Rect rect);

// The cache of textures made from regions and pictures. A re-mapped attachment asks for
// the premultiplied copy of its picture here, so that re-mapping the same picture again
// shares one texture. Entries are told apart by the source texture object, its update
// count and the rectangle; a source that is edited and applied again gets a new entry.
// Clearing drops the cache's references only; attachments keep the textures they use.
std::shared_ptr<engine::Texture> CachedPremultipliedCopy(const std::shared_ptr<engine::Texture>& source, engine::Rect rect);
void ClearRegionTextureCache();
size_t RegionTextureCacheSize();

}  // namespace skeleton
