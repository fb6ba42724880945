// A region attachment: one atlas region drawn as a quad of a given size, placed in its
// bone's space by an offset, a rotation and a scale. Trimmed regions keep their original
// footprint: the quad covers only the packed pixels, shifted by the trimmed margin.
// Not cached: corners and UVs are computed from the current fields on every call.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "skeleton/Attachment.h"

namespace skeleton {

class Bone;

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name)) {}

    AttachmentType Type() const override { return AttachmentType::Region; }
    std::shared_ptr<Attachment> Copy() const override { return std::make_shared<RegionAttachment>(*this); }

    float x = 0, y = 0;            // offset in the bone's space
    float rotation = 0;            // degrees
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;   // size of the original (untrimmed) image before scaling

    // Corner order of every array below, and of the quad's two triangles:
    // 0 bottom-right, 1 bottom-left, 2 upper-left, 3 upper-right (the attachment's frame).
    static constexpr int kBottomRight = 0, kBottomLeft = 1, kUpperLeft = 2, kUpperRight = 3;
    static constexpr std::array<uint32_t, 6> kTriangles{1, 3, 0, 2, 3, 1};

    // Corners in the bone's space: size x scale, trimmed margin, then rotation and offset.
    std::array<float, 8> LocalCorners() const;
    // Texture coordinates of the corners on the region's page (0..1 square without region).
    std::array<float, 8> UVs() const;
    // The four corners in skeleton space for `bone`, written as x, y pairs at
    // out[offset], out[offset + stride], ... (stride counts floats, at least 2).
    void ComputeWorldVertices(const Bone& bone, float* out, size_t offset = 0, size_t stride = 2) const;
};

}  // namespace skeleton
