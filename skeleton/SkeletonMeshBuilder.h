// Turns a posed skeleton into one engine mesh: every slot's attachment in draw (slot)
// order, vertex colours = skeleton colour x slot colour x attachment tint with alpha
// premultiplied, one sub-mesh per run of slots whose pages share a texture, one material
// per sub-mesh; positions in skeleton space (z = 0). Slots without an image add nothing.
// Not a renderer: the engine's render system draws the MeshRenderer that holds the result.
#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace skeleton {

class Skeleton;

// Rewrites `mesh` (vertices, UVs, colours, triangles, sub-meshes, bounds; the rest is
// cleared) and `materials` (one per sub-mesh). Call after UpdateWorldTransform.
void BuildSkeletonMesh(const Skeleton& skeleton, engine::Mesh& mesh, std::vector<std::shared_ptr<engine::Material>>& materials);

}  // namespace skeleton
