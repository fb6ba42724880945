// UVs and world vertices of mesh attachments, weighted and unweighted.
// Geometry is immutable once shared: edits replace it (SetGeometry).
#include "skeleton/MeshAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace skeleton {

MeshAttachment::MeshAttachment(std::string name)
    : Attachment(std::move(name)), geometry(std::make_shared<const MeshGeometry>()) {}

std::shared_ptr<Attachment> MeshAttachment::Copy() const {
    auto copy = std::make_shared<MeshAttachment>(*this);
    copy->geometry = std::make_shared<const MeshGeometry>(*geometry);
    return copy;
}

std::shared_ptr<MeshAttachment> MeshAttachment::NewLinkedMesh() const { return std::make_shared<MeshAttachment>(*this); }

void MeshAttachment::SetGeometry(MeshGeometry g) { geometry = std::make_shared<const MeshGeometry>(std::move(g)); }

std::vector<float> MeshAttachment::UVs() const {
    std::vector<float> out(WorldVerticesLength());
    ComputeUVs(out.data());
    return out;
}

void MeshAttachment::ComputeUVs(float* out) const {
    const std::vector<float>& ruv = geometry->regionUVs;
    size_t n = WorldVerticesLength();
    if (!region || !region->page || region->originalWidth <= 0 || region->originalHeight <= 0) {
        for (size_t i = 0; i < n; ++i) out[i] = ruv[i];
        return;
    }
    // Region UVs span the original image; the packed pixels are the part from the trimmed
    // margin on, so the original's corners may lie outside the packed rectangle.
    float pageW = float(region->page->width), pageH = float(region->page->height);
    float u0 = float(region->x - region->offsetX) / pageW, v0 = float(region->y - region->offsetY) / pageH;
    float du = float(region->originalWidth) / pageW, dv = float(region->originalHeight) / pageH;
    for (size_t i = 0; i + 1 < n; i += 2) {
        out[i] = u0 + ruv[i] * du;
        out[i + 1] = v0 + ruv[i + 1] * dv;
    }
}

void MeshAttachment::ComputeWorldVertices(const Slot& slot, float* out, size_t offset, size_t stride) const {
    const MeshGeometry& g = *geometry;
    size_t count = g.VertexCount();
    if (g.bones.empty()) {
        const Bone& bone = slot.GetBone();
        for (size_t v = 0; v < count; ++v) {
            glm::vec2 w = bone.LocalToWorld({g.vertices[v * 2], g.vertices[v * 2 + 1]});
            out[offset + v * stride] = w.x;
            out[offset + v * stride + 1] = w.y;
        }
        return;
    }
    const auto& bones = slot.GetSkeleton().Bones();
    size_t b = 0, f = 0;  // cursors into bones and vertices
    for (size_t v = 0; v < count; ++v) {
        glm::vec2 sum(0.0f);
        int n = g.bones[b++];
        for (int k = 0; k < n; ++k, f += 3) {
            const Bone& bone = bones[size_t(g.bones[b++])];
            sum += bone.LocalToWorld({g.vertices[f], g.vertices[f + 1]}) * g.vertices[f + 2];
        }
        out[offset + v * stride] = sum.x;
        out[offset + v * stride + 1] = sum.y;
    }
}

}  // namespace skeleton
