// Triangle meshes as data: positions, texture coordinates, colours, normals, tangents,
// bone weights and bind poses, with their bounds. Meshes are shared (shared_ptr) between
// filters, colliders and renderers; nothing here draws.
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half size
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
};

// A run of `triangles` drawn with one material (entry i of the renderer's materials).
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};


class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;        // r, g, b, a in 0..1; empty means white
    std::vector<uint32_t> triangles;      // three indices per triangle
    std::vector<SubMesh> subMeshes;       // empty: all triangles, first material
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<BoneWeight> boneWeights;
    std::vector<glm::mat4> bindposes;
    Bounds bounds;

    void Clear();
    void RecalculateBounds();
    void RecalculateNormals();            // flat per-vertex average of face normals
    // Empty when consistent, else what is wrong (index out of range, uv count, ...).
    std::string Validate() const;
};

}  // namespace engine
