// A mesh attachment: a triangle mesh over an atlas region, its vertices either in the
// slot's bone space (unweighted) or bound to several bones with weights. The geometry is
// shared by linked copies (re-mapped images keep the template's shape); only the image
// differs. Not a deformer: there are no per-frame vertex offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skeleton/Attachment.h"

namespace skeleton {

class Slot;

// Layout of the two weighted arrays, vertex by vertex, one influence after another:
//   bones    = [n, bone index 1, ..., bone index n,  n', ...]      (skeleton bone indices)
//   vertices = [x, y, weight,  x, y, weight, ...]                  (one triple per influence)
// x, y are the vertex in that bone's space. Unweighted: bones empty, vertices = [x, y, ...]
// in the slot's bone space. The skeleton reader guarantees the layout; geometry built by
// hand must keep it (counts matching regionUVs, bone indices within the skeleton).
struct MeshGeometry {
    std::vector<int> bones;
    std::vector<float> vertices;
    std::vector<float> regionUVs;     // u, v per vertex, 0..1 across the region's original image
    std::vector<uint32_t> triangles;  // three vertex indices per triangle

    size_t VertexCount() const { return regionUVs.size() / 2; }
};

class MeshAttachment : public Attachment {
public:
    explicit MeshAttachment(std::string name);

    AttachmentType Type() const override { return AttachmentType::Mesh; }
    std::shared_ptr<Attachment> Copy() const override;  // with a geometry of its own
    // A copy that shares this mesh's geometry (and so follows its shape); tint and region
    // are copied and may then be changed independently.
    std::shared_ptr<MeshAttachment> NewLinkedMesh() const;
    bool SharesGeometryWith(const MeshAttachment& other) const { return geometry == other.geometry; }

    void SetGeometry(MeshGeometry g);  // replaces (does not edit) the shared geometry
    const MeshGeometry& Geometry() const { return *geometry; }
    const std::vector<int>& Bones() const { return geometry->bones; }
    const std::vector<float>& Vertices() const { return geometry->vertices; }
    const std::vector<float>& RegionUVs() const { return geometry->regionUVs; }
    const std::vector<uint32_t>& Triangles() const { return geometry->triangles; }
    bool IsWeighted() const { return !geometry->bones.empty(); }
    size_t VertexCount() const { return geometry->VertexCount(); }
    size_t WorldVerticesLength() const { return VertexCount() * 2; }

    // Texture coordinates on the region's page, u, v per vertex (the region UVs themselves
    // without a region). Trimmed regions map the original image's square onto the page.
    std::vector<float> UVs() const;
    void ComputeUVs(float* out) const;  // WorldVerticesLength() floats
    // Vertex positions in skeleton space for `slot` (weighted: against the slot's skeleton's
    // bones), as x, y pairs at out[offset], out[offset + stride], ...
    void ComputeWorldVertices(const Slot& slot, float* out, size_t offset = 0, size_t stride = 2) const;

private:
    std::shared_ptr<const MeshGeometry> geometry;
};

}  // namespace skeleton
