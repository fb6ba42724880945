// A character's pose caught as plain data, to be drawn later away from the scene (on a
// worker thread): its triangles in world units, and per run of triangles the texture,
// blend and tint the render system would use. Textures are caught as private copies
// (TextureCopies), so nothing the game later changes or frees reaches a picture being
// drawn. Catching happens on the main thread; drawing (ToDrawList) on any thread.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"
#include "skeleton/Skeleton.h"

namespace Quillby::Sketchory {

// Private copies of the textures poses draw with, one per original texture.
class TextureCopies {
public:
    // The copy of `texture` (made on first use; null stays null).
    const engine::Texture* CopyOf(const std::shared_ptr<engine::Texture>& texture);
    size_t Count() const { return copies.size(); }

private:
    std::map<const engine::Texture*, std::pair<std::shared_ptr<engine::Texture>, std::shared_ptr<engine::Texture>>> copies;
};

struct CapturedPose {
    struct Run {
        const engine::Texture* texture = nullptr;  // a TextureCopies copy; null: colour only
        engine::BlendMode blend = engine::BlendMode::Alpha;
        glm::vec4 tint{1.0f};
        uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<glm::vec2> positions;  // world units
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colours;    // premultiplied, as the skeleton's mesh has them
    std::vector<uint32_t> triangles;
    std::vector<Run> runs;
};

// The skeleton as posed now (world transforms updated), its skeleton space carried into
// the world by `toWorld` (the character object's transform).
CapturedPose CapturePose(const skeleton::Skeleton& skeleton, const glm::mat4& toWorld, TextureCopies& textures);

// The world rectangle every pose covers; min > max when they draw nothing.
struct WorldBox {
    glm::vec2 min{1e30f}, max{-1e30f};
    bool Empty() const { return min.x > max.x || min.y > max.y; }
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};
WorldBox BoxOf(const CapturedPose& pose);
WorldBox BoxOf(const std::vector<CapturedPose>& poses);

// The pose drawn into a width x height picture over `background`: `box` fitted inside
// with `margin` (a share of the smaller side) on every side, centred.
void ToDrawList(const CapturedPose& pose, const WorldBox& box, int width, int height, float margin,
                engine::Color32 background, engine::DrawList& out);

}  // namespace Quillby::Sketchory
