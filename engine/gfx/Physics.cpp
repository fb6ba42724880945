/*
 * Casts a ray by brute force against mesh triangles moved into world space. The scene-wide cast
 * filters colliders by enabled state and layer, then passes the best distance so far to the
 * single-collider cast as its limit, so a later collider wins only when it is no farther. The
 * single-collider cast keeps its earliest triangle on a tie.
 */
#include "engine/gfx/Physics.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Renderers.h"

namespace engine {

const Mesh* MeshCollider::EffectiveMesh() const {
    if (sharedMesh) return sharedMesh.get();
    auto* filter = GetObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const MeshCollider& collider, const Ray& ray, float maxDistance) {
    const Mesh* mesh = collider.EffectiveMesh();
    if (!mesh) return std::nullopt;
    glm::mat4 toWorld = collider.GetTransform().LocalToWorldMatrix();
    std::optional<RaycastHit> best;
    const auto& v = mesh->vertices;
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        uint32_t i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1], i2 = mesh->triangles[t + 2];
        if (i0 >= v.size() || i1 >= v.size() || i2 >= v.size()) continue;
        glm::vec3 a = glm::vec3(toWorld * glm::vec4(v[i0], 1));
        glm::vec3 b = glm::vec3(toWorld * glm::vec4(v[i1], 1));
        glm::vec3 c = glm::vec3(toWorld * glm::vec4(v[i2], 1));
        // Möller–Trumbore, double-sided.
        glm::vec3 e1 = b - a, e2 = c - a;
        glm::vec3 p = glm::cross(ray.direction, e2);
        float det = glm::dot(e1, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area, and the division below would blow up.
        if (std::abs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        glm::vec3 s = ray.origin - a;
        float u = glm::dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f) continue;
        glm::vec3 q = glm::cross(s, e1);
        float w = glm::dot(ray.direction, q) * inv;
        if (w < 0.0f || u + w > 1.0f) continue;
        float dist = glm::dot(e2, q) * inv;
        // Distance counts lengths of ray.direction, so it is a world distance only for a unit
        // direction.
        if (dist < 0.0f || dist > maxDistance || (best && dist >= best->distance)) continue;
        RaycastHit hit;
        hit.distance = dist;
        hit.point = ray.GetPoint(dist);
        // Weights for i0, i1 and i2, summing to 1: u = 0.25 and w = 0.25 leave 0.5 for i0.
        hit.barycentric = {1.0f - u - w, u, w};
        hit.triangleIndex = int(t / 3);
        hit.collider = const_cast<MeshCollider*>(&collider);
        if (mesh->uv.size() == v.size())
            hit.textureCoord = mesh->uv[i0] * hit.barycentric.x + mesh->uv[i1] * u + mesh->uv[i2] * w;
        best = hit;
    }
    return best;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    if (!Engine::HasCurrent()) return std::nullopt;
    std::optional<RaycastHit> best;
    for (MeshCollider* c : Engine::Current().FindObjectsOfType<MeshCollider>()) {
        int layer = c->GetObject().layer;
        // The range test comes before the shift because shifting by a negative count or past 31 is
        // undefined.
        if (!c->Enabled() || layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
        if (auto hit = Raycast(*c, ray, best ? best->distance : maxDistance)) best = hit;
    }
    return best;
}

}  // namespace engine
