// What puts meshes on screen: a MeshFilter holds the mesh, a MeshRenderer its material,
// enable flag and sorting order. The render system (RenderSystem.h) reads them.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    std::shared_ptr<Mesh> mesh;
};

class Camera;
struct DrawList;

class Renderer : public Component {
public:
    // Renderers other than meshes and sprites (particles) draw themselves here.
    virtual void DrawTo(const Camera& camera, DrawList& frame) const {}
    int sortingOrder = 0;  // higher draws later (on top) within a camera
    // Renderers have their own enable flag, separate from the component's: a hidden
    // renderer still exists for the game code that reads it.
    bool rendererEnabled = true;
    bool Visible() const { return rendererEnabled && IsActiveAndEnabled(); }
};

class MeshRenderer : public Renderer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }
    std::shared_ptr<Material> material;                  // the first material
    std::vector<std::shared_ptr<Material>> materials;    // the whole list when it has more than one
    std::vector<std::shared_ptr<Material>> SharedMaterials() const {
        if (!materials.empty()) return materials;
        return material ? std::vector<std::shared_ptr<Material>>{material} : std::vector<std::shared_ptr<Material>>{};
    }
};

}  // namespace engine
