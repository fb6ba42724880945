/*
 * Turns a posed skeleton into self-contained triangles and later into a draw list for a picture of
 * any size. CapturePose builds the mesh, moves it into the world and records one run per material,
 * with textures replaced by copies from TextureCopies. BoxOf measures one pose or a whole loop,
 * and ToDrawList fits that box into the picture; using one box for all poses of a loop keeps scale
 * and position steady between frames. Poses hold plain pointers into the TextureCopies, which must
 * outlive both them and the draw lists made from them.
 */
#include "game/export/PoseCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "skeleton/SkeletonMeshBuilder.h"

namespace Quillby::Sketchory {
namespace {
// Modes without a case of their own are drawn with alpha blending.
engine::BlendMode BlendOf(engine::ShadingMode mode) {
    switch (mode) {
        case engine::ShadingMode::Premultiplied: return engine::BlendMode::Premultiplied;
        case engine::ShadingMode::Opaque: return engine::BlendMode::Opaque;
        default: return engine::BlendMode::Alpha;
    }
}

// Clamped first, because converting a float outside the byte's range is undefined; 0.5 becomes
// 128.
uint8_t ToByte(float v) { return uint8_t(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The map owns the copy, and later calls for the same original return the same pointer. Changes
// made to the original after its first copy are therefore not seen.
const engine::Texture* TextureCopies::CopyOf(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return nullptr;
    auto found = copies.find(texture.get());
    if (found != copies.end()) return found->second.second.get();
    auto copy = std::make_shared<engine::Texture>(texture->Clone());
    // The original is kept too: while it lives its address names no other texture.
    copies.emplace(texture.get(), std::make_pair(texture, copy));
    return copy.get();
}

CapturedPose CapturePose(const skeleton::Skeleton& skeleton, const glm::mat4& toWorld, TextureCopies& textures) {
    engine::Mesh mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
    skeleton::BuildSkeletonMesh(skeleton, mesh, materials);
    CapturedPose pose;
    pose.positions.reserve(mesh.vertices.size());
    // The 1 in w lets the matrix's translation take part; depth is dropped.
    for (const glm::vec3& v : mesh.vertices) pose.positions.push_back(glm::vec2(toWorld * glm::vec4(v, 1.0f)));
    pose.uv = mesh.uv;
    pose.colours = mesh.colors;
    pose.triangles = mesh.triangles;
    // Submesh and material are paired by index, stopping at the shorter list. A run without a
    // material is not recorded, though its triangles stay in the pose and still count in BoxOf.
    for (size_t p = 0; p < mesh.subMeshes.size() && p < materials.size(); ++p) {
        const engine::Material* material = materials[p].get();
        if (!material) continue;
        CapturedPose::Run run;
        run.texture = textures.CopyOf(material->MainTexture());
        run.blend = BlendOf(material->mode);
        run.tint = material->Color();
        // The offset needs no shift, since the pose keeps the mesh's whole index list.
        run.firstIndex = mesh.subMeshes[p].firstIndex;
        run.indexCount = mesh.subMeshes[p].indexCount;
        pose.runs.push_back(run);
    }
    return pose;
}

WorldBox BoxOf(const CapturedPose& pose) {
    WorldBox box;
    // Walks the indices rather than the positions, so vertices no triangle uses do not widen the
    // box.
    for (uint32_t i : pose.triangles)
        if (i < pose.positions.size()) box.Add(pose.positions[i]);
    return box;
}

WorldBox BoxOf(const std::vector<CapturedPose>& poses) {
    WorldBox box;
    for (const CapturedPose& pose : poses) {
        const WorldBox one = BoxOf(pose);
        // An empty box holds 1e30 and -1e30 as its corners; adding those would stretch the result
        // over everything.
        if (!one.Empty()) {
            box.Add(one.min);
            box.Add(one.max);
        }
    }
    return box;
}

void ToDrawList(const CapturedPose& pose, const WorldBox& box, int width, int height, float margin,
                engine::Color32 background, engine::DrawList& out) {
    // List and background are set before the early return, so a pose that draws nothing still
    // gives a plain picture.
    out.Clear();
    out.clearR = background.r;
    out.clearG = background.g;
    out.clearB = background.b;
    out.clearA = background.a;
    if (box.Empty() || width <= 0 || height <= 0) return;
    const float border = margin * float(std::min(width, height));
    // Keeps a box without width or height from causing a division by zero below.
    const glm::vec2 size = glm::max(box.max - box.min, glm::vec2(1e-6f));
    // The tighter direction decides. A 2 x 4 box in a 200 x 200 picture with margin 0.1 has a
    // border of 20 and a scale of min(80, 40) = 40, so it covers 80 x 160 pixels around the
    // middle.
    const float scale = std::min((float(width) - 2 * border) / size.x, (float(height) - 2 * border) / size.y);
    const glm::vec2 centre = (box.min + box.max) * 0.5f, middle(float(width) * 0.5f, float(height) * 0.5f);
    std::vector<engine::DrawVertex> vertices(pose.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        engine::DrawVertex& v = vertices[i];
        v.position = middle + (pose.positions[i] - centre) * scale;
        v.uv = i < pose.uv.size() ? pose.uv[i] : glm::vec2(0.0f);
    }
    std::vector<engine::DrawVertex> runVertices;
    std::vector<uint32_t> indices;
    for (const CapturedPose::Run& run : pose.runs) {
        runVertices.clear();
        indices.clear();
        // Limits the run to the indices that exist; the loop condition then drops an incomplete
        // last triangle.
        const uint32_t end = std::min<uint32_t>(run.firstIndex + run.indexCount, uint32_t(pose.triangles.size()));
        for (uint32_t t = run.firstIndex; t + 2 < end; t += 3) {
            const uint32_t a = pose.triangles[t], b = pose.triangles[t + 1], c = pose.triangles[t + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Each corner gets its own vertex, because the colour includes the run's tint and a
            // vertex shared between runs may need several. Indices count from 0 within each run,
            // matching the vertices handed over with it.
            for (uint32_t i : {a, b, c}) {
                engine::DrawVertex v = vertices[i];
                const glm::vec4 colour = (i < pose.colours.size() ? pose.colours[i] : glm::vec4(1.0f)) * run.tint;
                v.r = ToByte(colour.r);
                v.g = ToByte(colour.g);
                v.b = ToByte(colour.b);
                v.a = ToByte(colour.a);
                indices.push_back(uint32_t(runVertices.size()));
                runVertices.push_back(v);
            }
        }
        if (!indices.empty())
            out.AddTriangles(runVertices.data(), runVertices.size(), indices.data(), indices.size(), run.texture, run.blend);
    }
}

}  // namespace Quillby::Sketchory
