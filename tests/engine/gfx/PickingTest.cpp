// Cameras and ray casts: screen-to-world with an offset camera, texture coordinates of a
// hit on a quad, layer filtering.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Physics.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Screen.h"

using namespace engine;

namespace {
std::shared_ptr<Mesh> UnitQuad() {  // 2 x 2 world units centred on the origin, uv 0..1
    auto m = std::make_shared<Mesh>();
    // Vertices and uv share their indices, so u grows with x and v with y: a hit at local (x, y)
    // should read ((x + 1) / 2, (y + 1) / 2).
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2, so a hit at the centre must
    // give the same uv whichever triangle reports it.
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows below count on this 2:1 screen: with 4 world units of height, one unit is 100
        // pixels on both axes.
        Screen::Set({800, 400, 0, 0, 800, 400});
        Object* c = engine.CreateObject("Camera");
        c->GetTransform().SetPosition({3, -2, -10});
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = 2;  // 4 units tall, 8 wide on an 800 x 400 screen
    }
    Engine engine;
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(PickingTest, ScreenToWorldWithAnOffsetCamera) {
    struct Row { glm::vec2 screen; glm::vec2 world; };
    // Example for the last row: x = 3 + (600 - 400) / 100 = 5 and y = -2 + (300 - 200) / 100 = -1.
    const Row rows[] = {
        {{400, 200}, {3, -2}},   // centre
        {{0, 0}, {-1, -4}},      // lower left
        {{800, 400}, {7, 0}},    // upper right
        {{600, 300}, {5, -1}},
    };
    for (const Row& r : rows) {
        // The third component is the depth in front of the camera; 10 from z = -10 lands on the
        // plane z = 0.
        glm::vec3 w = cam->ScreenToWorldPoint({r.screen, 10});
        EXPECT_NEAR(w.x, r.world.x, 1e-5f);
        EXPECT_NEAR(w.y, r.world.y, 1e-5f);
        EXPECT_NEAR(w.z, 0, 1e-5f);
        glm::vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, r.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, r.screen.y, 1e-3f);
    }
}

TEST_F(PickingTest, RaycastGivesTextureCoordinates) {
    Object* quad = engine.CreateObject("Canvas");
    quad->GetTransform().SetPosition({3, -2, 0});
    quad->GetTransform().SetLocalScale({2, 1, 1});  // 4 x 2 world units
    quad->AddComponent<MeshFilter>()->mesh = UnitQuad();
    // No sharedMesh is set here, so the hits below depend on the MeshFilter's mesh.
    quad->AddComponent<MeshCollider>();
    struct Row { glm::vec2 world; glm::vec2 uv; };
    // Example for the last row: local x = (4 - 3) / 2 = 0.5 and local y = -1.5 + 2 = 0.5, hence uv
    // 0.75, 0.75. The corner rows also require hits exactly on the border.
    const Row rows[] = {
        {{3, -2}, {0.5f, 0.5f}},
        {{1, -3}, {0, 0}},
        {{5, -3}, {1, 0}},
        {{5, -1}, {1, 1}},
        {{1, -1}, {0, 1}},
        {{4, -1.5f}, {0.75f, 0.75f}},
    };
    for (const Row& r : rows) {
        glm::vec3 screen = cam->WorldToScreenPoint({r.world, 0});
        auto hit = Physics::Raycast(cam->ScreenPointToRay(screen), 100.0f);
        ASSERT_TRUE(hit) << r.world.x << "," << r.world.y;
        EXPECT_NEAR(hit->textureCoord.x, r.uv.x, 1e-4f);
        EXPECT_NEAR(hit->textureCoord.y, r.uv.y, 1e-4f);
        // The ray starts on the near plane, not at the camera, so nearClip comes off the 10 units.
        EXPECT_NEAR(hit->distance, 10.0f - cam->nearClip, 1e-4f);
    }
    // The scaled quad ends at x = 3 + 2 = 5, so 5.1 just misses.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint({5.1f, -2, 0})), 100.0f));
}

TEST_F(PickingTest, LayerMaskAndDisabledCollidersAreSkipped) {
    Object* front = engine.CreateObject("front");
    front->layer = 5;
    front->GetTransform().SetPosition({3, -2, -1});
    front->AddComponent<MeshFilter>()->mesh = UnitQuad();
    auto* frontCollider = front->AddComponent<MeshCollider>();
    Object* back = engine.CreateObject("back");
    back->GetTransform().SetPosition({3, -2, 1});
    back->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
    // The screen centre looks straight at (3, -2), where both quads lie one behind the other.
    Ray ray = cam->ScreenPointToRay({400, 200});

    EXPECT_EQ(Physics::Raycast(ray)->collider, frontCollider) << "the nearest hit wins";
    // The mask has each bit set except 5, the front quad's layer.
    EXPECT_EQ(Physics::Raycast(ray, 1e30f, ~(1u << 5))->collider->GetObject().name, "back");
    frontCollider->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider->GetObject().name, "back");
    EXPECT_FALSE(Physics::Raycast(ray, 5.0f)) << "beyond the distance";
}
