// Skeleton to mesh, slot by slot.
// Scratch arrays are reused across slots; the mesh's own vectors keep their capacity.
#include "skeleton/SkeletonMeshBuilder.h"

#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

// Flattens a posed skeleton into one mesh in slot order. Each slot with an attachment and a
// material has its world positions and UVs computed into scratch arrays, then its vertices, tint
// and shifted indices appended. Neighboring slots with the same texture share a submesh, and each
// new submesh adds one material, so the two lists match by index. World transforms must be current
// before the call.
void BuildSkeletonMesh(const Skeleton& skeleton, engine::Mesh& mesh, std::vector<std::shared_ptr<engine::Material>>& materials) {
    mesh.Clear();
    materials.clear();
    std::vector<float> positions, uvs;  // scratch, x, y pairs
    const engine::Texture* runTexture = nullptr;
    for (const Slot& slot : skeleton.Slots()) {
        const Attachment* att = slot.GetAttachment().get();
        if (!att) continue;
        std::shared_ptr<engine::Material> material = att->Material();
        if (!material) continue;
        size_t count = 0;
        const uint32_t* triangles = nullptr;
        size_t triangleCount = 0;
        if (att->Type() == AttachmentType::Region) {
            const auto& region = static_cast<const RegionAttachment&>(*att);
            count = 4;
            positions.resize(8);
            region.ComputeWorldVertices(slot.GetBone(), positions.data());
            auto regionUvs = region.UVs();
            uvs.assign(regionUvs.begin(), regionUvs.end());
            triangles = RegionAttachment::kTriangles.data();
            triangleCount = RegionAttachment::kTriangles.size();
        } else {
            const auto& m = static_cast<const MeshAttachment&>(*att);
            count = m.VertexCount();
            positions.resize(count * 2);
            uvs.resize(count * 2);
            m.ComputeWorldVertices(slot, positions.data());
            m.ComputeUVs(uvs.data());
            triangles = m.Triangles().data();
            triangleCount = m.Triangles().size();
        }

        const engine::Texture* texture = material->MainTexture().get();
        // Textures A, A, B, A give three submeshes, as joining the last A to the first would break
        // the draw order. The empty test opens a submesh for a first slot whose texture is null
        // and so equals the initial runTexture.
        if (materials.empty() || texture != runTexture) {
            mesh.subMeshes.push_back({uint32_t(mesh.triangles.size()), 0});
            materials.push_back(material);
            runTexture = texture;
        }
        glm::vec4 c = skeleton.color * slot.color * att->color;
        // For example, (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
        glm::vec4 premultiplied(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        // Taken before the vertices are appended: with 4 already present, local index 2 becomes 6.
        uint32_t base = uint32_t(mesh.vertices.size());
        for (size_t v = 0; v < count; ++v) {
            mesh.vertices.emplace_back(positions[v * 2], positions[v * 2 + 1], 0.0f);
            mesh.uv.emplace_back(uvs[v * 2], uvs[v * 2 + 1]);
            mesh.colors.push_back(premultiplied);
        }
        for (size_t t = 0; t < triangleCount; ++t) mesh.triangles.push_back(base + triangles[t]);
        mesh.subMeshes.back().indexCount += uint32_t(triangleCount);
    }
    mesh.RecalculateBounds();
}

}  // namespace skeleton
