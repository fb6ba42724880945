/*
 * Empties a mesh, derives its bounds and normals from vertices and indices, and checks that its
 * arrays agree. Nothing is refreshed automatically: after editing the geometry, the caller must
 * run the recalculations again.
 */
#include "engine/gfx/Mesh.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    subMeshes.clear();
    normals.clear();
    tangents.clear();
    boneWeights.clear();
    bindposes.clear();
    bounds = {};
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex, since starting from zero would stretch the box to the origin. For
    // x from 2 to 6 the centre is 4 and the extent 2.
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more
        // in the sum.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices without a usable face would divide by zero, so they get -z.
        n = len > 0 ? n / len : glm::vec3(0, 0, -1);
    }
}

std::string Mesh::Validate() const {
    if (triangles.size() % 3 != 0) return "triangle index count is not a multiple of 3";
    for (uint32_t i : triangles)
        if (i >= vertices.size()) return "triangle index " + std::to_string(i) + " is out of range";
    // The sum is widened to 64 bits so that a huge start and count cannot wrap round and pass.
    for (const SubMesh& sm : subMeshes)
        if (sm.firstIndex + uint64_t(sm.indexCount) > triangles.size() || sm.indexCount % 3 != 0)
            return "a sub-mesh reaches past the triangle list";
    if (!uv.empty() && uv.size() != vertices.size()) return "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != vertices.size()) return "colour count differs from vertex count";
    if (!boneWeights.empty() && boneWeights.size() != vertices.size()) return "bone weight count differs from vertex count";
    return {};
}

}  // namespace engine
