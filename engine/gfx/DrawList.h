// What one frame draws, as data: textured, coloured triangles in screen pixels (origin at
// the lower left, y up, like pointer positions), grouped into commands that share a
// texture, a blend mode and a clip rectangle. The scene's renderers fill it; a backend
// (SDL2's GPU renderer or the headless software rasteriser) turns it into pixels.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Texture;

enum class BlendMode {
    Opaque,         // source replaces destination
    Alpha,          // straight alpha: src*a + dst*(1-a)
    Premultiplied,  // colours already multiplied by alpha: src + dst*(1-a)
    Additive,       // src*a + dst
};

struct DrawVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;        // texture coordinates, v = 0 at the texture's bottom row
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct ClipRect {
    int x = 0, y = 0, width = -1, height = -1;  // width < 0: no clipping
    bool Enabled() const { return width >= 0; }
};

struct DrawCommand {
    const Texture* texture = nullptr;  // null: vertex colours only
    BlendMode blend = BlendMode::Alpha;
    ClipRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList {
    uint8_t clearR = 0, clearG = 0, clearB = 0, clearA = 255;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    // Appends triangles (indices relative to the given vertices); merges into the last
    // command when texture, blend and clip match.
    void AddTriangles(const DrawVertex* v, size_t vertexCount, const uint32_t* idx, size_t indexCount,
                      const Texture* texture, BlendMode blend, ClipRect clip = {}) {
        uint32_t base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), v, v + vertexCount);
        bool merge = !commands.empty() && commands.back().texture == texture && commands.back().blend == blend &&
                     commands.back().clip.x == clip.x && commands.back().clip.y == clip.y &&
                     commands.back().clip.width == clip.width && commands.back().clip.height == clip.height;
        if (!merge) commands.push_back({texture, blend, clip, uint32_t(indices.size()), 0});
        for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
        commands.back().indexCount += uint32_t(indexCount);
    }

    // A quad from four corners in order lower-left, lower-right, upper-right, upper-left.
    void AddQuad(const DrawVertex corners[4], const Texture* texture, BlendMode blend, ClipRect clip = {}) {
        static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        AddTriangles(corners, 4, idx, 6, texture, blend, clip);
    }
};

}  // namespace engine
