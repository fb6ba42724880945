// Ray casts against mesh colliders, returning the hit's point, distance and texture
// coordinate (barycentric interpolation of the mesh's uv). Colliders use their object's
// MeshFilter mesh unless given their own; layers filter which colliders are seen.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"

namespace engine {

class MeshCollider : public ComponentOf<MeshCollider> {
public:
    std::shared_ptr<Mesh> sharedMesh;  // null: the MeshFilter's mesh
    const Mesh* EffectiveMesh() const;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    glm::vec2 textureCoord{0.0f};
    glm::vec3 barycentric{0.0f};
    int triangleIndex = -1;
    MeshCollider* collider = nullptr;
};

class Physics {
public:
    // The nearest hit within maxDistance on an enabled collider whose layer is in layerMask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e30f,
                                             uint32_t layerMask = 0xFFFFFFFFu);
    // One collider only (both faces count as hits).
    static std::optional<RaycastHit> Raycast(const MeshCollider& collider, const Ray& ray, float maxDistance);
};

}  // namespace engine
