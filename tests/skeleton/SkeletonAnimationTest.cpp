// The skeleton component in a running engine: one mesh of all slots in draw order,
// premultiplied vertex colours, sub-meshes per page texture with their materials, the
// animation name field, game-time updates and copies made by instantiation.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Texture.h"
#include "skeleton/AttachmentRemap.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skin.h"

using namespace skeleton;

namespace {
// Runs a loaded character through a live engine and checks what reaches the object's mesh filter
// and renderer. SetUp adds the component but leaves it without a skeleton, so a test can pick a
// name or skin before it calls Initialize with the loaded data. Pose, colour and attachment
// changes then show up in the mesh at the next engine tick, which is why the tests tick before
// they read vertices. The engine, the data and the two borrowed pointers are set up afresh for
// each test.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = LoadCharacter(std::filesystem::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
        // A fatal failure here makes gtest skip the test body, so no test runs with a null data,
        // object or anim.
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        data = loaded.value.skeletonData;
        object = engine.CreateObject("bug");
        anim = object->AddComponent<SkeletonAnimation>();
    }
    // Looks the mesh up through the filter on each call and dereferences without a check, so it
    // needs a filter that already holds a mesh.
    const engine::Mesh& Built() { return *object->GetComponent<engine::MeshFilter>()->mesh; }

    engine::Engine engine;
    std::shared_ptr<SkeletonData> data;
    engine::Object* object = nullptr;
    SkeletonAnimation* anim = nullptr;
};
}  // namespace

TEST_F(SkeletonAnimationTest, BuildsOneMeshOfAllSlotsWithPremultipliedColours) {
    ASSERT_NE(object->GetComponent<engine::MeshFilter>(), nullptr) << "added on awake";
    ASSERT_NE(object->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(anim->IsValid());
    engine.Tick(1 / 60.0);  // nothing to draw yet, nothing breaks
    anim->Initialize(data);
    ASSERT_TRUE(anim->IsValid());
    // Set before the tick because vertex colours are written when the mesh is built; the alpha
    // checks below rely on this 0.5.
    anim->GetSkeleton()->color = glm::vec4(1, 1, 1, 0.5f);
    engine.Tick(1 / 60.0);

    const engine::Mesh& mesh = Built();
    EXPECT_EQ(mesh.Validate(), "");
    // Slots in order: wing-right, leg (regions), body (4-vertex mesh), head (region),
    // antenna (3-vertex mesh), wing-left (region).
    ASSERT_EQ(mesh.vertices.size(), 4u + 4 + 4 + 4 + 3 + 4);
    // Four regions of two triangles give 24 indices, the body's two triangles 6 and the antenna's
    // single one 3: 33 in all.
    EXPECT_EQ(mesh.triangles.size(), 6u * 4 + 6 + 3);
    ASSERT_EQ(mesh.subMeshes.size(), 1u) << "one page, one run";
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    auto page = data->atlases[0]->pages[0];
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{page->material}));

    // The body mesh sits at vertices 8..11 and the antenna's first vertex at 16, on its bone.
    EXPECT_NEAR(mesh.vertices[8].x, -0.8f, 1e-5);
    EXPECT_NEAR(mesh.vertices[8].y, 0.1f, 1e-5);
    Bone& antenna = *anim->GetSkeleton()->FindBone("antenna");
    EXPECT_NEAR(mesh.vertices[16].x, antenna.worldX, 1e-5);
    EXPECT_NEAR(mesh.vertices[16].y, antenna.worldY, 1e-5);
    // Two regions of 6 indices come first, so the body starts at index 12. Its own vertex 0 is
    // stored as 8, shifted by the 4 + 4 vertices before it.
    EXPECT_EQ(mesh.triangles[12], 8u) << "the body's triangles point at its own vertices";
    EXPECT_NEAR(mesh.uv[8].x, 0, 1e-6);
    EXPECT_NEAR(mesh.uv[10].x, 0.5f, 1e-6) << "the body region is the left half of the page";
    EXPECT_NEAR(mesh.uv[10].y, 0.5f, 1e-6);

    // Skeleton alpha 0.5 x wing-right's slot alpha 192/255, colours premultiplied.
    float a = 0.5f * 192 / 255.0f;
    // About 0.376. Red equals alpha here, which shows that the colour was multiplied by it once.
    EXPECT_NEAR(mesh.colors[0].a, a, 1e-5);
    EXPECT_NEAR(mesh.colors[0].r, a, 1e-5);
    EXPECT_NEAR(mesh.colors[8].a, 0.5f, 1e-5);
    EXPECT_GT(mesh.bounds.Size().x, 1.6f);
}

TEST_F(SkeletonAnimationTest, SubMeshPerRunOfPageTextures) {
    anim->Initialize(data);
    Skeleton& s = *anim->GetSkeleton();
    auto picture = engine::Sprite::Create(engine::Texture::Create(8, 8), {0, 0, 8, 8}, {0, 0}, 100);
    auto head = s.FindSlot("head");
    auto copy = RemapAttachment(*head->GetAttachment(), *picture, data->atlases[0]->pages[0]->material);
    ASSERT_TRUE(copy);
    head->SetAttachment(copy);
    // An empty slot adds no geometry, so the first run is wing-right and body: 6 + 6 = 12 indices.
    // The head's 6 follow, then 3 + 6 = 9 for antenna and wing-left.
    s.FindSlot("leg")->SetAttachment(nullptr);
    engine.Tick(1 / 60.0);

    const engine::Mesh& mesh = Built();
    ASSERT_EQ(mesh.subMeshes.size(), 3u) << "wing-right and body, the head's own texture, antenna and wing-left";
    EXPECT_EQ(mesh.subMeshes[0].firstIndex, 0u);
    EXPECT_EQ(mesh.subMeshes[0].indexCount, 12u);
    EXPECT_EQ(mesh.subMeshes[1].firstIndex, 12u);
    EXPECT_EQ(mesh.subMeshes[1].indexCount, 6u);
    EXPECT_EQ(mesh.subMeshes[2].indexCount, 9u);
    auto materials = object->GetComponent<engine::MeshRenderer>()->SharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    // The first and last runs share the page material but stay separate, since merging them would
    // draw the head out of order.
    EXPECT_EQ(materials[0], materials[2]);
    EXPECT_EQ(materials[1], copy->Material());
    EXPECT_EQ(materials[1]->mode, engine::ShadingMode::Premultiplied);
    // The call names no object, so the cache outlives this fixture and is emptied here instead of
    // being left to later tests.
    ClearRegionTextureCache();
}

TEST_F(SkeletonAnimationTest, AnimationNamePlaysOnTrackZeroDrivenByGameTime) {
    anim->SetAnimationName("walk");
    EXPECT_EQ(anim->AnimationName(), "walk") << "kept until there is a skeleton";
    anim->Initialize(data);
    ASSERT_TRUE(anim->GetState()->GetCurrent(0));
    EXPECT_TRUE(anim->GetState()->GetCurrent(0)->loop);
    anim->timeScale = 2;
    int steps = 0;
    anim->GetState()->event.Join([&](TrackEntry&, const Event& e) { steps += e.intValue; });
    // With timeScale 2 the 0.2 s tick advances the track by 0.4 s, past the step key once.
    engine.Tick(0.2);
    EXPECT_FLOAT_EQ(anim->GetState()->GetCurrent(0)->TrackTime(), 0.4f);
    EXPECT_EQ(steps, 1) << "the step key at 0.2 s";
    // The walk moves the root 0.4 units over 0.8 s: half way now.
    EXPECT_NEAR(anim->GetSkeleton()->RootBone()->worldX, 0.2f, 1e-5);
    auto entry = anim->GetState()->GetCurrent(0);
    anim->SetAnimationName("walk");
    // Compares the entry itself, because a restarted animation would have the same name but a new
    // entry.
    EXPECT_EQ(anim->GetState()->GetCurrent(0), entry) << "the same name does not restart";

    anim->SetAnimationName("");
    EXPECT_EQ(anim->GetState()->GetCurrent(0), nullptr);
    EXPECT_EQ(anim->AnimationName(), "");
    // Clearing the track does not move the bones by itself here; the pose is read after another
    // tick.
    engine.Tick(0.1);
    EXPECT_FLOAT_EQ(anim->GetSkeleton()->RootBone()->worldX, 0) << "back in the setup pose";

    anim->GetState()->SetAnimation(0, "wave", false);
    EXPECT_EQ(anim->AnimationName(), "wave") << "reports what the state plays";
}

TEST_F(SkeletonAnimationTest, InstantiatedCopiesAreIndependent) {
    // Chosen before Initialize, which applies it to the new skeleton.
    anim->initialSkinName = "art";
    anim->Initialize(data);
    EXPECT_EQ(anim->GetSkeleton()->GetSkin(), data->FindSkin("art"));
    anim->SetAnimationName("idle");
    // Moves the original off time 0, so the copy's track time of 0 below proves a fresh start and
    // not a copied one.
    engine.Tick(0.25);
    anim->GetSkeleton()->SetAttachment("leg", "");

    engine::Object* copyObject = engine.Instantiate(*object);
    auto* copy = copyObject->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(copy && copy->IsValid());
    EXPECT_NE(copy->GetSkeleton(), anim->GetSkeleton());
    EXPECT_EQ(copy->GetSkeleton()->GetSkin(), data->FindSkin("art"));
    EXPECT_EQ(copy->GetSkeleton()->FindSlot("leg")->GetAttachment(), nullptr) << "shows what the original showed";
    EXPECT_EQ(copy->AnimationName(), "idle");
    EXPECT_FLOAT_EQ(copy->GetState()->GetCurrent(0)->TrackTime(), 0) << "from its beginning";

    copy->GetSkeleton()->SetAttachment("leg", "leg");
    engine.Tick(1 / 60.0);
    EXPECT_NE(copyObject->GetComponent<engine::MeshFilter>()->mesh, object->GetComponent<engine::MeshFilter>()->mesh);
    // One tick rebuilds both meshes. Only the copy shows the leg again, a region of 4 vertices,
    // hence the difference of 4.
    EXPECT_EQ(copyObject->GetComponent<engine::MeshFilter>()->mesh->vertices.size(), Built().vertices.size() + 4);
    EXPECT_EQ(anim->GetSkeleton()->FindSlot("leg")->GetAttachment(), nullptr);
}
