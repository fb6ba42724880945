// Attachments turned into engine meshes in the setup pose: the centred region quad, bone
// weights cut to the four heaviest, reuse of a passed mesh, and the shared scratch bone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Skeleton.h"

using Quillby::Sketchory::changeSpineTextures;

// With the last argument true, the attachment's offset (5, 3) and its 30 degree turn must leave no
// trace. A size of 2 by 1 then gives corners at 1 and 0.5 either side of the origin.
TEST(MeshExtraction, CentredRegionQuadLiesInTheAttachmentsOwnFrame) {
    skeleton::RegionAttachment a("plate");
    a.width = 2;
    a.height = 1;
    a.x = 5;
    a.y = 3;
    a.rotation = 30;
    a.color = {1, 0.5f, 0.25f, 1};
    auto mesh = changeSpineTextures::ExtractRegionAttachment("[plate] plate", a, nullptr, true);
    // The order is lower right, lower left, upper left, upper right. The triangles and UVs below
    // depend on it.
    const glm::vec3 expected[] = {{1, -0.5f, 0}, {-1, -0.5f, 0}, {-1, 0.5f, 0}, {1, 0.5f, 0}};
    ASSERT_EQ(mesh->vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh->vertices[i].x, expected[i].x, 1e-5) << "corner " << i;
        EXPECT_NEAR(mesh->vertices[i].y, expected[i].y, 1e-5) << "corner " << i;
        EXPECT_EQ(mesh->vertices[i].z, 0.0f);
    }
    // The two triangles share the diagonal between corners 1 and 3.
    EXPECT_EQ(mesh->triangles, (std::vector<uint32_t>{1, 3, 0, 2, 3, 1}));
    EXPECT_EQ(mesh->colors, std::vector<glm::vec4>(4, a.color));
    EXPECT_EQ(mesh->name, "[plate] plate");
    EXPECT_NEAR(mesh->bounds.center.x, 0, 1e-5);
    const std::array<float, 8> uv = a.UVs();
    // Corner i takes the pair at 2i and 2i + 1, so corner 2 reads entries 4 and 5.
    EXPECT_EQ(mesh->uv[2], glm::vec2(uv[4], uv[5])) << "UVs in the same corner order";
}

// Equal addresses prove that later calls return the same objects. The scratch slot must also hang
// on the scratch bone and not on one of its own.
TEST(MeshExtraction, ScratchBoneAndSlotAreMadeOnce) {
    skeleton::Bone* b = changeSpineTextures::GetDummyBone();
    EXPECT_EQ(changeSpineTextures::GetDummyBone(), b);
    EXPECT_EQ(b->Data().name, "temp");
    EXPECT_EQ(&changeSpineTextures::GetDummySlot()->GetBone(), b);
    EXPECT_EQ(changeSpineTextures::GetDummySlot(), changeSpineTextures::GetDummySlot());
}

namespace {
// Six bones along x (bone k at x = k), one slot on the root, and mesh geometry built from
// per-vertex influence lists of (bone, weight).
struct WeightedWorld {
    // The same chain is built twice: as skeleton data, where x is relative to the parent and each
    // bone adds 1, and as engine objects without parents, placed at x = k directly. Both must
    // agree, as the extraction is given both.
    WeightedWorld() {
        const skeleton::BoneData* parent = nullptr;
        for (int k = 0; k < 6; ++k) {
            skeleton::BoneData& b = data->AddBone("b" + std::to_string(k), parent);
            b.x = k == 0 ? 0.0f : 1.0f;
            parent = &b;
        }
        data->AddSlot("s", *data->bones[0]);
        for (int k = 0; k < 6; ++k) {
            engine::Object* o = e.CreateObject("b" + std::to_string(k));
            o->GetTransform().SetPosition({float(k), 0, 0});
            bones.push_back(&o->GetTransform());
        }
    }
    // Writes the weighted layout: bones holds a count and then that many bone indices for each
    // vertex, and vertices holds x, y and weight for each influence. The influences (1, 0.3) and
    // (2, 0.3) give bones 2, 1, 2 and vertices 0, 0, 0.3, 0, 0, 0.3. Zero offsets put each
    // influence right on its bone.
    skeleton::MeshAttachment Mesh(const std::vector<std::vector<std::pair<int, float>>>& influences) {
        skeleton::MeshGeometry g;
        for (const auto& v : influences) {
            g.bones.push_back(int(v.size()));
            for (auto [bone, w] : v) {
                g.bones.push_back(bone);
                g.vertices.insert(g.vertices.end(), {0.0f, 0.0f, w});
            }
            g.regionUVs.insert(g.regionUVs.end(), {0.0f, 0.0f});
        }
        // Makes a fan around vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4). Writing i
        // + 2 < size avoids an unsigned wrap when there are fewer than three.
        for (size_t i = 0; i + 2 < influences.size(); ++i) g.triangles.insert(g.triangles.end(), {0, uint32_t(i + 1), uint32_t(i + 2)});
        skeleton::MeshAttachment m("m");
        m.SetGeometry(std::move(g));
        return m;
    }
    engine::Engine e;
    std::shared_ptr<skeleton::SkeletonData> data = std::make_shared<skeleton::SkeletonData>();
    // Indexed by bone number, matching the order in the skeleton data. The pointers belong to
    // objects of the engine above.
    std::vector<engine::Transform*> bones;
};
}  // namespace

// Equal weights keep their listed order, so bone 1 is the one lost from 5, 4, 3, 2, 1. In the
// sorted case bone 3 with 0.05 is lost, and the other four still add up to 0.95, not 1.
TEST(MeshExtraction, WeightedMeshKeepsTheFourHeaviestInfluences) {
    WeightedWorld w;
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> influences;
        engine::BoneWeight expected;
    } cases[] = {
        {"five equal: the first four listed win", {{5, 0.2f}, {4, 0.2f}, {3, 0.2f}, {2, 0.2f}, {1, 0.2f}},
         {{5, 4, 3, 2}, {0.2f, 0.2f, 0.2f, 0.2f}}},
        {"sorted heaviest first, the lightest dropped", {{1, 0.1f}, {2, 0.4f}, {3, 0.05f}, {4, 0.3f}, {5, 0.15f}},
         {{2, 4, 5, 1}, {0.4f, 0.3f, 0.15f, 0.1f}}},
        {"one bone: the other slots at bone 0, weight 0", {{3, 1.0f}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}},
        {"weights kept as written, not renormalised", {{1, 0.3f}, {2, 0.3f}}, {{1, 2, 0, 0}, {0.3f, 0.3f, 0, 0}}},
    };
    // All cases go into one mesh, so vertex i carries case i.
    std::vector<std::vector<std::pair<int, float>>> all;
    for (const Case& c : cases) all.push_back(c.influences);
    skeleton::MeshAttachment m = w.Mesh(all);
    auto mesh = changeSpineTextures::ExtractWeightedMeshAttachment("[s] m", m, 0, w.data, w.bones, nullptr);
    // Must stop the test on a mismatch, because the loop indexes boneWeights by case.
    ASSERT_EQ(mesh->boneWeights.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mesh->boneWeights[i].boneIndex, cases[i].expected.boneIndex) << cases[i].what;
        // Exact equality is fine here, as the weights are meant to be passed on unchanged.
        EXPECT_EQ(mesh->boneWeights[i].weight, cases[i].expected.weight) << cases[i].what;
    }
    ASSERT_EQ(mesh->bindposes.size(), w.bones.size());
    EXPECT_EQ(mesh->bindposes[3], w.bones[3]->WorldToLocalMatrix()) << "bind pose: the bone's world-to-local matrix";
    EXPECT_EQ(mesh->vertices.size(), std::size(cases));
}

// Going from five vertices to three is the risky direction: a leftover triangle of the larger mesh
// would point at vertices 3 or 4, which no longer exist, and Validate would report it.
TEST(MeshExtraction, PassedMeshIsReusedAndUnweightedRequestFails) {
    WeightedWorld w;
    skeleton::MeshAttachment big = w.Mesh({{{1, 1.0f}}, {{2, 1.0f}}, {{3, 1.0f}}, {{4, 1.0f}}, {{5, 1.0f}}});
    skeleton::MeshAttachment small = w.Mesh({{{1, 1.0f}}, {{2, 1.0f}}, {{3, 1.0f}}});
    auto mesh = changeSpineTextures::ExtractWeightedMeshAttachment("a", big, 0, w.data, w.bones, nullptr);
    auto again = changeSpineTextures::ExtractWeightedMeshAttachment("b", small, 0, w.data, w.bones, mesh);
    // Both pointers name one mesh, so the contents extracted as "a" are gone after the second
    // call.
    EXPECT_EQ(again, mesh);
    EXPECT_EQ(again->vertices.size(), 3u);
    EXPECT_TRUE(again->Validate().empty()) << again->Validate();
    EXPECT_EQ(again->name, "b");
    // Vertex k sits on bone k + 1, at x = k + 1 in the setup pose.
    EXPECT_NEAR(again->vertices[2].x, 3.0f, 1e-5);

    skeleton::MeshAttachment plain("plain");
    // The empty first list is what makes this geometry unweighted. Its vertices are then plain x,
    // y pairs with no weight in between.
    plain.SetGeometry({{}, {0, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 1}, {0, 1, 2}});
    // The exception is caught by hand so that its text can be checked too. Another exception type
    // would escape and fail the test.
    try {
        changeSpineTextures::ExtractWeightedMeshAttachment("p", plain, 0, w.data, w.bones, nullptr);
        ADD_FAILURE() << "an unweighted mesh was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Mesh is not weighted."), std::string::npos);
    }
    // The same attachment works through the unweighted route: its second pair (1, 0) becomes a
    // vertex with z = 0, and no bone weights are written.
    auto flat = changeSpineTextures::ExtractMeshAttachment("p", plain, nullptr);
    EXPECT_EQ(flat->vertices[1], glm::vec3(1, 0, 0));
    EXPECT_TRUE(flat->boneWeights.empty());
}
