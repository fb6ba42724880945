/*
 * Builds a width by height rectangle from two triangles that share no vertices, with texture
 * coordinates running from 0 to 1 across it.
 */
#include "game/geometry/MeshUtil.h"

std::shared_ptr<engine::Mesh> MeshUtil::createPlaneMesh(float width, float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    float hw = width / 2, hh = height / 2;
    mesh->vertices = {{-hw, -hh, Z_POSITION}, {-hw, hh, Z_POSITION}, {hw, -hh, Z_POSITION},
                      {hw, -hh, Z_POSITION},  {hw, hh, Z_POSITION},  {-hw, hh, Z_POSITION}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Index 5 precedes 4 because 3, 4, 5 would run counter-clockwise and turn the second
    // triangle's normal the other way.
    mesh->triangles = {0, 1, 2, 3, 5, 4};  // both clockwise seen along +z
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}
