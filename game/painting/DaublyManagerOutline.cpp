// DaublyManager, outline: the current body part's outline as a closed path in world
// space, for the guide hand. The white interior of the body-part image is traced by the
// polygon outline component, triangulated by ear clipping, and its boundary edges are
// chained; the path is ready one second after the canvas was built.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/PolygonOutline.h"
#include "engine/gfx/Sprite.h"
#include "game/geometry/EdgeHelpers.h"
#include "game/geometry/Triangulator.h"
#include "game/painting/DaublyManager.h"

namespace Quillby::Sketchory {

void DaublyManager::CalculatePathOfShape() {
    if (!objToFollow) return;
    engine::Transform& follow = objToFollow->GetTransform();
    if (RefCam) follow.SetPosition(RefCam->GetTransform().Position());
    auto* renderer = objToFollow->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = objToFollow->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = nullptr;
    // The outline component is traced afresh for the new sprite below; an existing one is
    // reused (traced again) instead of being destroyed and replaced.
    auto* outline = objToFollow->GetComponent<engine::PolygonOutline>();
    if (!outline) engine::Log::Info("collider does not exist");

    const TexturePtr part = ShapeIndex >= 0 && ShapeIndex < int(images.size()) ? images[size_t(ShapeIndex)] : nullptr;
    if (!part) return;
    // Keep the white interior; with almost no white, fall back to everything fairly opaque.
    // A preparation of this picture has done it, and traced it, already.
    const CanvasPreparation::Inputs* in = prepared ? &preparation.job->In() : nullptr;
    const bool ahead = in && in->image == part && in->traceOutline && outline &&
                       outline->options.minAlpha == in->outlineOptions.minAlpha &&
                       outline->options.tolerance == in->outlineOptions.tolerance &&
                       outline->options.minPoints == in->outlineOptions.minPoints;
    std::vector<engine::Color32> source;
    if (ahead) {
        preparedParts.outline = true;
        source = std::move(prepared->outlinePixels);
    } else {
        source = part->GetPixels32();
        KeepOutlineInterior(source);
    }
    auto outlineTexture = engine::Texture::Create(part->Width(), part->Height());
    outlineTexture->SetPixels32(source);
    outlineTexture->Apply();

    follow.SetPosition({currentAttachmentPos.x, currentAttachmentPos.y, follow.Position().z});
    renderer->sprite = engine::Sprite::Create(outlineTexture, {0, 0, float(part->Width()), float(part->Height())},
                                              {0.5f, 0.5f}, 100.0f);
    if (ahead) {
        // As PolygonOutline::Recompute places what it traces: local units about the pivot.
        const engine::Sprite& sprite = *renderer->sprite;
        const glm::vec2 origin = sprite.pivot * glm::vec2(sprite.rect.width, sprite.rect.height);
        outline->paths = std::move(prepared->outlinePaths);
        for (engine::Path2D& traced : outline->paths)
            for (glm::vec2& p : traced) p = (p - origin) / sprite.pixelsPerUnit;
    } else if (outline) {
        outline->Recompute();
    } else {
        objToFollow->AddComponent<engine::PolygonOutline>();
    }

    StartRoutine(WaitWhile([this] {
        if (!objToFollow) return;
        auto* traced = objToFollow->GetComponent<engine::PolygonOutline>();
        engine::Path2D polygon = traced && traced->PathCount() > 0 ? traced->GetPath(0) : engine::Path2D{};
        std::vector<int> triangles = Triangulator(polygon).Triangulate();
        auto boundary = EdgeHelpers::SortEdges(EdgeHelpers::FindBoundary(EdgeHelpers::GetEdges(triangles)));
        const glm::vec3 origin = objToFollow->GetTransform().Position();
        path.assign(boundary.size() + 1, glm::vec3(0.0f));
        for (size_t k = 0; k < boundary.size(); ++k) {
            const glm::vec2 p = polygon[size_t(boundary[k].v1)];
            path[k] = {origin.x + p.x, origin.y + p.y, -1.0f};
        }
        if (!boundary.empty()) path.back() = path.front();  // closed
        timeWithoutTouch = -2;  // the next-button hint waits two more seconds
    }));
}

}  // namespace Quillby::Sketchory
