// Mesh attachments: weighted and unweighted world vertices in the setup and an animated
// pose, page UVs of a trimmed region, linked copies sharing geometry.
#include <gtest/gtest.h>

#include "skeleton/MeshAttachment.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;

namespace {
struct Fixture {
    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();
    Fixture() {
        BoneData& root = data->AddBone("root");
        BoneData& b1 = data->AddBone("b1", &root);
        b1.x = 2;
        BoneData& b2 = data->AddBone("b2", &root);
        b2.x = -1, b2.rotation = 90;
        data->AddSlot("weighted", root);
        data->AddSlot("plain", b1);
    }
};

MeshAttachment WeightedMesh() {
    MeshAttachment m("m");
    MeshGeometry g;
    g.regionUVs = {0, 0, 1, 0, 0, 1};
    g.triangles = {0, 1, 2};
    // vertex 0: b1 only; vertex 1: half b1, half b2; vertex 2: root, b1 and b2.
    g.bones = {1, 1, 2, 1, 2, 3, 0, 1, 2};
    g.vertices = {1, 0, 1,  0, 1, 0.5f, 1, 0, 0.5f,  0, 0, 0.2f, 0, 0, 0.3f, 0, 2, 0.5f};
    m.SetGeometry(g);
    return m;
}

void ExpectPoints(const std::vector<float>& got, std::initializer_list<float> want) {
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (float w : want) {
        EXPECT_NEAR(got[i], w, 1e-5) << "value " << i;
        ++i;
    }
}
}  // namespace

TEST(MeshAttachmentTest, WeightedVerticesBlendTheirBones) {
    Fixture f;
    Skeleton s(f.data);
    MeshAttachment m = WeightedMesh();
    ASSERT_TRUE(m.IsWeighted());
    EXPECT_EQ(m.VertexCount(), 3u);
    EXPECT_EQ(m.WorldVerticesLength(), 6u);
    std::vector<float> out(m.WorldVerticesLength());
    m.ComputeWorldVertices(*s.FindSlot("weighted"), out.data());
    // b1 (1, 0) -> (3, 0); b1 (0, 1) -> (2, 1) and b2 R90 (1, 0) -> (-1, 1), halved -> (0.5, 1);
    // root (0, 0), b1 (0, 0) -> (2, 0), b2 R90 (0, 2) -> (-3, 0): 0.3 x 2 - 0.5 x 3 = -0.9.
    ExpectPoints(out, {3, 0, 0.5f, 1, -0.9f, 0});

    // Animated: the root turns 90 degrees and every vertex turns with it about the origin.
    s.FindBone("root")->rotation = 90;
    s.UpdateWorldTransform();
    m.ComputeWorldVertices(*s.FindSlot("weighted"), out.data());
    ExpectPoints(out, {0, 3, -1, 0.5f, 0, -0.9f});

    // The slot does not matter for weighted meshes: the bones do.
    std::vector<float> viaOther(6);
    m.ComputeWorldVertices(*s.FindSlot("plain"), viaOther.data());
    ExpectPoints(viaOther, {0, 3, -1, 0.5f, 0, -0.9f});
}

TEST(MeshAttachmentTest, UnweightedVerticesFollowTheSlotBone) {
    Fixture f;
    Skeleton s(f.data);
    MeshAttachment m("m");
    MeshGeometry g;
    g.regionUVs = {0, 0, 1, 0, 0, 1};
    g.vertices = {0, 0, 1, 0, 0, 1};
    g.triangles = {0, 1, 2};
    m.SetGeometry(g);
    EXPECT_FALSE(m.IsWeighted());
    std::vector<float> out(8, -7);
    m.ComputeWorldVertices(*s.FindSlot("plain"), out.data(), 2);
    ExpectPoints(out, {-7, -7, 2, 0, 3, 0, 2, 1});
    s.FindBone("b1")->scaleY = 3;
    s.UpdateWorldTransform();
    m.ComputeWorldVertices(*s.FindSlot("plain"), out.data(), 2);
    ExpectPoints(out, {-7, -7, 2, 0, 3, 0, 2, 3});
}

TEST(MeshAttachmentTest, UvsMapTheOriginalImageOntoTheTrimmedRegion) {
    auto page = std::make_shared<AtlasPage>();
    page->width = 100, page->height = 50;
    auto region = std::make_shared<AtlasRegion>();
    region->page = page;
    region->x = 10, region->y = 20, region->width = 30, region->height = 10;
    region->offsetX = 5, region->offsetY = 0, region->originalWidth = 40, region->originalHeight = 20;
    MeshAttachment m("m");
    MeshGeometry g;
    g.regionUVs = {0, 0, 1, 1, 0.5f, 0.25f};
    g.vertices = {0, 0, 0, 0, 0, 0};
    g.triangles = {0, 1, 2};
    m.SetGeometry(g);
    ExpectPoints(m.UVs(), {0, 0, 1, 1, 0.5f, 0.25f});  // no region: as authored
    m.region = region;
    // The original image starts 5 pixels left of the packed ones: u from 0.05 over 0.4.
    ExpectPoints(m.UVs(), {0.05f, 0.4f, 0.45f, 0.8f, 0.25f, 0.5f});
}

TEST(MeshAttachmentTest, LinkedCopiesShareGeometryPlainCopiesDoNot) {
    MeshAttachment m = WeightedMesh();
    m.color = glm::vec4(1, 0, 0, 1);
    auto linked = m.NewLinkedMesh();
    auto copy = std::static_pointer_cast<MeshAttachment>(m.Copy());
    EXPECT_TRUE(linked->SharesGeometryWith(m));
    EXPECT_FALSE(copy->SharesGeometryWith(m));
    EXPECT_EQ(copy->Vertices(), m.Vertices());
    EXPECT_EQ(copy->Bones(), m.Bones());
    EXPECT_EQ(linked->color, m.color);
    linked->color = glm::vec4(1);
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 1)) << "tint is the copy's own";
    MeshGeometry smaller;
    smaller.regionUVs = {0, 0, 1, 0, 1, 1};
    smaller.vertices = {0, 0, 1, 0, 1, 1};
    smaller.triangles = {0, 1, 2};
    copy->SetGeometry(smaller);
    EXPECT_TRUE(m.IsWeighted()) << "replacing a copy's geometry leaves the original";
    EXPECT_FALSE(copy->IsWeighted());
}
