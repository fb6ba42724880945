// Corner and texture-coordinate arithmetic of region attachments.
// Also the shared Attachment::Material accessor.
#include "skeleton/RegionAttachment.h"

#include <cmath>

#include "skeleton/Bone.h"

namespace skeleton {

// Works out where the four corners of a region image lie and which part of the page they show.
// LocalCorners places the quad in the bone's space, ComputeWorldVertices passes those corners
// through the bone, and UVs lists texture coordinates in the same corner order, so the arrays can
// be read side by side. Nothing is stored between calls.
std::shared_ptr<engine::Material> Attachment::Material() const {
    return region && region->page ? region->page->material : nullptr;
}

std::array<float, 8> RegionAttachment::LocalCorners() const {
    // Without a region the image is untrimmed and fills width x height.
    float packedW = width, packedH = height, offX = 0, offY = 0;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        float toUnitsX = width / float(region->originalWidth), toUnitsY = height / float(region->originalHeight);
        packedW = float(region->width) * toUnitsX;
        packedH = float(region->height) * toUnitsY;
        offX = float(region->offsetX) * toUnitsX;
        offY = float(region->offsetY) * toUnitsY;
    }
    // Subtracting half the size puts the origin at the centre of the original image, so scale and
    // rotation act about it. At scale 1, width 10 for 100 original pixels, with offset 20 and 50
    // packed pixels, gives left -3 and right 2.
    float left = (offX - width / 2) * scaleX, right = (offX + packedW - width / 2) * scaleX;
    float bottom = (offY - height / 2) * scaleY, top = (offY + packedH - height / 2) * scaleY;
    const float corners[8] = {right, bottom, left, bottom, left, top, right, top};
    float rad = rotation * 3.14159265358979f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    std::array<float, 8> out{};
    for (int i = 0; i < 8; i += 2) {
        float px = corners[i], py = corners[i + 1];
        out[size_t(i)] = px * cs - py * sn + x;
        out[size_t(i) + 1] = px * sn + py * cs + y;
    }
    return out;
}

std::array<float, 8> RegionAttachment::UVs() const {
    float u = 0, v = 0, u2 = 1, v2 = 1;
    if (region) {
        u = region->U();
        v = region->V();
        u2 = region->U2();
        v2 = region->V2();
    }
    // v goes with the two bottom corners and v2 with the upper two, matching LocalCorners.
    return {u2, v, u, v, u, v2, u2, v2};
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out, size_t offset, size_t stride) const {
    std::array<float, 8> local = LocalCorners();
    for (size_t i = 0; i < 4; ++i) {
        glm::vec2 w = bone.LocalToWorld({local[i * 2], local[i * 2 + 1]});
        out[offset + i * stride] = w.x;
        out[offset + i * stride + 1] = w.y;
    }
}

}  // namespace skeleton
