// Re-mapped attachment copies.
// Each copy gets a page, a region and a material of its own; pixels come from the cache.
#include "skeleton/AttachmentRemap.h"

#include <cmath>

#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/RegionTextures.h"

namespace skeleton {

// Builds the attachment in four steps: choose the texture and pixel rectangle, wrap them in a new
// page with its own material, describe the rectangle as a new region, then hang that region on a
// copy of the template. Unusable input returns null before any page or region is made. Region and
// mesh templates share the first three steps and part ways only at the end. The template is only
// read, so it can stay in use elsewhere.
std::shared_ptr<Attachment> RemapAttachment(const Attachment& source, const engine::Sprite& picture,
                                            const std::shared_ptr<engine::Material>& sourceMaterial,
                                            const RemapSettings& settings) {
    if (source.Type() != AttachmentType::Region && source.Type() != AttachmentType::Mesh) return nullptr;
    if (!picture.texture || picture.texture->Width() <= 0 || picture.texture->Height() <= 0) return nullptr;

    std::shared_ptr<engine::Texture> texture;
    int x = 0, y = 0, w = 0, h = 0;
    if (settings.premultiplyAlpha) {
        // The cached texture holds just the picture's rectangle, so x and y stay 0 and the region
        // covers it entirely.
        texture = CachedPremultipliedCopy(picture.texture, picture.rect);
        if (!texture) return nullptr;
        w = texture->Width();
        h = texture->Height();
    } else {
        texture = picture.texture;
        x = int(std::lround(picture.rect.x));
        y = int(std::lround(picture.rect.y));
        w = int(std::lround(picture.rect.width));
        h = int(std::lround(picture.rect.height));
        // Checked after rounding, because these whole numbers are what the region stores.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > texture->Width() || y + h > texture->Height()) return nullptr;
    }

    auto page = std::make_shared<AtlasPage>();
    page->name = texture->name;
    page->width = texture->Width();
    page->height = texture->Height();
    page->premultipliedTexture = settings.premultiplyAlpha;
    page->texture = texture;
    page->material = sourceMaterial ? std::make_shared<engine::Material>(*sourceMaterial)
                                    : std::make_shared<engine::Material>(engine::ShadingMode::Premultiplied);
    // The source material may use another mode. Straight-alpha blending would multiply by alpha a
    // second time: red 1.0 at alpha 0.5 is stored as 0.5 and would be drawn as 0.25.
    if (settings.premultiplyAlpha) page->material->mode = engine::ShadingMode::Premultiplied;
    page->material->SetMainTexture(texture);

    auto region = std::make_shared<AtlasRegion>();
    region->name = picture.name.empty() ? texture->name : picture.name;
    region->page = page;
    region->x = x, region->y = y, region->width = w, region->height = h;
    region->originalWidth = w, region->originalHeight = h;

    float unitsPerPixel = 1.0f / (picture.pixelsPerUnit > 0 ? picture.pixelsPerUnit : 100.0f);
    if (source.Type() == AttachmentType::Region) {
        auto copy = std::static_pointer_cast<RegionAttachment>(source.Copy());
        copy->region = region;
        copy->path = region->name;
        if (!settings.useOriginalRegionSize) {
            copy->width = float(w);
            copy->height = float(h);
        }
        // With 100 pixels per unit, a picture 200 pixels wide has width 200 and scale 0.01, so it
        // measures 2 units.
        if (!settings.useOriginalRegionScale) copy->scaleX = copy->scaleY = unitsPerPixel;
        return copy;
    }
    const auto& mesh = static_cast<const MeshAttachment&>(source);
    std::shared_ptr<MeshAttachment> copy =
        settings.linkedMesh ? mesh.NewLinkedMesh() : std::static_pointer_cast<MeshAttachment>(mesh.Copy());
    if (settings.pivotShiftsMeshUVs) {
        // The region's trimmed margin shifts where the image's square maps on the page.
        region->offsetX = int(std::lround((0.5f - picture.pivot.x) * float(w)));
        // A centred pivot of 0.5 gives no shift; pivot 0.25 on a 200 pixel side gives 50.
        region->offsetY = int(std::lround((0.5f - picture.pivot.y) * float(h)));
    }
    copy->region = region;
    copy->path = region->name;
    return copy;
}

}  // namespace skeleton
