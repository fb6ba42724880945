// The rig component, meshes: one skeleton attachment in the setup pose turned into an
// engine mesh (positions, UVs, triangles, colours; bone weights and bind poses for weighted
// meshes). The mirror places these meshes; their centres are where the painting camera aims.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/skin/BoneWeightContainer.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace Quillby::Sketchory {

namespace {
// The positions, UVs, triangles and one tint per vertex, in the order a mesh accepts a
// changing vertex count: triangles emptied first.
void Fill(engine::Mesh& mesh, std::vector<glm::vec3> v, std::vector<glm::vec2> uv, std::vector<uint32_t> triangles,
          glm::vec4 colour, const std::string& name) {
    // A mesh passed in for reuse still holds its previous shape. Emptying the triangles first
    // means no old index can point past the end of a shorter vertex list while the arrays are
    // being replaced.
    mesh.triangles.clear();
    // Weights and bind poses from an earlier use are dropped too, so an unweighted mesh carries
    // none. The weighted path has to write its own after calling this.
    mesh.boneWeights.clear();
    mesh.bindposes.clear();
    // The count is taken before the move, because v can no longer be relied on for its size
    // afterwards and the colours need one entry per vertex.
    const size_t n = v.size();
    mesh.vertices = std::move(v);
    mesh.uv = std::move(uv);
    mesh.triangles = std::move(triangles);
    mesh.colors.assign(n, colour);
    mesh.name = name;
}
}  // namespace

// Reads x, y pairs: {0, 0, 1, 0} becomes (0, 0) and (1, 0). An unpaired last float is ignored and
// an empty list gives an empty result.
std::vector<glm::vec2> changeSpineTextures::ExtractUV(const std::vector<float>& floats) {
    std::vector<glm::vec2> out(floats.size() / 2);
    for (size_t i = 0; i + 1 < floats.size(); i += 2) out[i / 2] = {floats[i], floats[i + 1]};
    return out;
}

// Pairs floats exactly as ExtractUV does, so vertex k and UV k describe the same point. Every
// vertex gets z = 0.
std::vector<glm::vec3> changeSpineTextures::ExtractVerts(const std::vector<float>& floats) {
    std::vector<glm::vec3> out(floats.size() / 2);
    for (size_t i = 0; i + 1 < floats.size(); i += 2) out[i / 2] = {floats[i], floats[i + 1], 0.0f};
    return out;
}

skeleton::Bone* changeSpineTextures::GetDummyBone() {
    if (!DummyBone) {
        // Kept for the life of the process together with the data it points into.
        static std::shared_ptr<skeleton::SkeletonData> data = std::make_shared<skeleton::SkeletonData>();
        skeleton::BoneData& bone = data->AddBone("temp");
        bone.scaleX = bone.scaleY = 1;
        bone.length = 100;
        // The skeleton is constructed after the bone has been added to its data, since Bones()[0]
        // is taken right below. Being static, it keeps that pointer valid between calls.
        static skeleton::Skeleton owner(data);
        DummyBone = &owner.Bones()[0];
        DummyBone->UpdateWorldTransform();
    }
    return DummyBone;
}

// This slot sits on the same bone that GetDummyBone returns, so whatever ExtractRegionAttachment
// does to that bone also moves meshes computed through the slot.
skeleton::Slot* changeSpineTextures::GetDummySlot() {
    if (!DummySlot) {
        skeleton::Bone* b = GetDummyBone();
        static skeleton::SlotData data(0, "temp", b->Data());
        static skeleton::Slot slot(data, *b);
        DummySlot = &slot;
    }
    return DummySlot;
}

// The flag is ignored: the true that BuildMirror passes has no effect.
engine::Object* changeSpineTextures::NewGameObject(const std::string& name, bool) {
    return engine::Engine::Current().CreateObject(name);
}

// Lets the attachment compute its four corners on the shared dummy bone and copies them into a
// mesh. A given mesh is refilled and returned; a null one is replaced by a new mesh.
std::shared_ptr<engine::Mesh> changeSpineTextures::ExtractRegionAttachment(const std::string& name,
                                                                         const skeleton::RegionAttachment& attachment,
                                                                         std::shared_ptr<engine::Mesh> mesh,
                                                                         bool centered) {
    skeleton::Bone* b = GetDummyBone();
    if (centered) {
        // Moving the bone by the opposite of the attachment's offset puts the region's centre on
        // the origin. With an offset of (30, 12) the bone goes to (-30, -12), and a corner that
        // would fall at (40, 20) lands at (10, 8).
        b->x = -attachment.x;
        b->y = -attachment.y;
    }
    b->UpdateWorldTransform();
    const std::array<float, 8> uvs = attachment.UVs();
    std::vector<glm::vec2> uv = ExtractUV(std::vector<float>(uvs.begin(), uvs.end()));
    std::vector<float> corners(8);
    attachment.ComputeWorldVertices(*b, corners.data(), 0, 2);
    std::vector<glm::vec3> v = ExtractVerts(corners);
    if (centered) {
        // Back into the attachment's own unrotated frame; the holder object puts the rotation back.
        const glm::mat4 undo = glm::rotate(glm::mat4(1.0f), glm::radians(-attachment.rotation), glm::vec3(0, 0, 1));
        // Turning about the origin is right only because the region was centred there first. For a
        // 90 degree attachment, the corner (20, 10) arrives as (-10, 20) and is turned back to
        // (20, 10).
        for (glm::vec3& p : v) p = glm::vec3(undo * glm::vec4(p, 1.0f));
    }
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    const auto& t = skeleton::RegionAttachment::kTriangles;
    Fill(*mesh, std::move(v), std::move(uv), std::vector<uint32_t>(t.begin(), t.end()), attachment.color, name);
    // BuildMirror later reads the centre of these bounds to place the body part, so they have to
    // follow the new vertices.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<engine::Mesh> changeSpineTextures::ExtractMeshAttachment(const std::string& name,
                                                                       const skeleton::MeshAttachment& attachment,
                                                                       std::shared_ptr<engine::Mesh> mesh) {
    skeleton::Slot* s = GetDummySlot();
    // ExtractRegionAttachment leaves the shared bone displaced by the last centred region. Without
    // this reset and the world update, the mesh would be shifted by that amount.
    s->GetBone().x = 0;
    s->GetBone().y = 0;
    s->GetBone().UpdateWorldTransform();
    std::vector<glm::vec2> uv = ExtractUV(attachment.RegionUVs());
    std::vector<float> world(attachment.WorldVerticesLength());
    attachment.ComputeWorldVertices(*s, world.data());
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    Fill(*mesh, ExtractVerts(world), std::move(uv), attachment.Triangles(), attachment.color, name);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

// Builds the mesh in skeleton space from a pose of its own and attaches the bone influences.
// boneList must be in the skeleton's bone order and its transforms already placed, because indices
// and bind poses are both taken from it. An unweighted attachment throws, and so does a slot index
// out of range.
std::shared_ptr<engine::Mesh> changeSpineTextures::ExtractWeightedMeshAttachment(
    const std::string& name, const skeleton::MeshAttachment& attachment, int slotIndex,
    const std::shared_ptr<skeleton::SkeletonData>& skeletonData, const std::vector<engine::Transform*>& boneList,
    std::shared_ptr<engine::Mesh> mesh) {
    if (!attachment.IsWeighted()) throw std::invalid_argument("Mesh is not weighted. (Parameter 'attachment')");
    // Weighted vertices depend on several bones, so the single dummy bone is not enough. A
    // temporary skeleton supplies them all and leaves the character's live pose untouched.
    skeleton::Skeleton pose(skeletonData);
    pose.UpdateWorldTransform();
    std::vector<float> world(attachment.WorldVerticesLength());
    attachment.ComputeWorldVertices(pose.Slots().at(size_t(slotIndex)), world.data());
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    Fill(*mesh, ExtractVerts(world), ExtractUV(attachment.RegionUVs()), attachment.Triangles(), attachment.color, name);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    // Bone list: per vertex a count n and n bone indices; weight data: x, y, weight per entry.
    const std::vector<int>& B = attachment.Bones();
    const std::vector<float>& W = attachment.Vertices();
    std::map<int, BoneWeightContainer> influences;
    // Counts influences across all vertices and is never reset per vertex, because the weight data
    // is one continuous run of triples.
    size_t e = 0;
    // With B = {2, 0, 3, 1, 3}, vertex 0 uses bones 0 and 3 (e = 0 and 1) and vertex 1 uses bone 3
    // (e = 2), whose weight is W[8].
    for (size_t b = 0, v = 0; b < B.size(); ++v) {
        const int n = B[b++];
        for (int k = 0; k < n; ++k, ++e) {
            const int bone = B[b++];
            BoneWeightContainer& c = influences[int(v)];
            c.Add(size_t(bone) < boneList.size() ? boneList[size_t(bone)] : nullptr, W[3 * e + 2]);
        }
    }
    // Sized by the number of vertices with influences but indexed by vertex number, so every
    // vertex needs at least one influence.
    std::vector<engine::BoneWeight> weights(influences.size());
    for (auto& [v, c] : influences) {
        // Heaviest first, because only four influences fit. From 0.1, 0.4, 0.2, 0.05 and 0.25, the
        // mesh keeps 0.4, 0.25, 0.2 and 0.1. The stable sort leaves equal weights in their stored
        // order.
        std::stable_sort(c.pairs.begin(), c.pairs.end(), [](const auto& l, const auto& r) { return l.weight > r.weight; });
        engine::BoneWeight& w = weights[size_t(v)];
        for (size_t k = 0; k < c.pairs.size() && k < 4; ++k) {
            const auto at = std::find(boneList.begin(), boneList.end(), c.pairs[k].bone);
            w.boneIndex[k] = at == boneList.end() ? 0 : int(at - boneList.begin());
            w.weight[k] = c.pairs[k].weight;
        }
    }
    mesh->boneWeights = std::move(weights);
    mesh->bindposes.clear();
    // One matrix per boneList entry, in the same order as the bone indices above. A null bone gets
    // an identity matrix so that later entries keep their index.
    for (engine::Transform* t : boneList) mesh->bindposes.push_back(t ? t->WorldToLocalMatrix() : glm::mat4(1.0f));
    return mesh;
}

}  // namespace Quillby::Sketchory
