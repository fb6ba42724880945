// Flat rectangular meshes for the canvas's fill overlay: six vertices, two triangles,
// centred on the origin at z = Z_POSITION.
#pragma once
#include <memory>

#include "engine/gfx/Mesh.h"

class MeshUtil {
public:
    static constexpr float Z_POSITION = 0.0f;
    static std::shared_ptr<engine::Mesh> createPlaneMesh(float width, float height);
};
