// A mesh deformed by bones: the bone objects in the order the mesh's bone weights index
// them, the bind poses inside the mesh, and the root bone. The render system does not draw
// it (nothing in the game shows one yet); it carries the data for code that reads it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Renderers.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Material> material;
    Transform* rootBone = nullptr;
    std::vector<Transform*> bones;
};

}  // namespace engine
