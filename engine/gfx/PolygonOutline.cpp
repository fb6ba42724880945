/*
 * Copies the sprite's rectangle out of its texture, traces it and converts the paths from pixels
 * to local units. Old paths are cleared first, so a missing sprite or a rectangle outside the
 * texture leaves none.
 */
#include "engine/gfx/PolygonOutline.h"

#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

void PolygonOutline::Recompute() {
    paths.clear();
    auto* renderer = GetObject().GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite || !renderer->sprite->texture) return;
    const Sprite& s = *renderer->sprite;
    const Texture& t = *s.texture;
    int x0 = int(s.rect.x), y0 = int(s.rect.y), w = int(s.rect.width), h = int(s.rect.height);
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > t.Width() || y0 + h > t.Height()) return;
    // The sprite's rectangle as its own RGBA image (an RGB texture counts as opaque).
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = t.GetPixel32(x0 + x, y0 + y);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    // The pivot is a fraction of the size: a 64x32 sprite with pivot (0.5, 0.5) has origin (32,
    // 16), and at 100 pixels per unit corner (64, 32) becomes (0.32, 0.16).
    glm::vec2 origin = s.pivot * glm::vec2(float(w), float(h));
    for (Path2D& path : TraceOutlines(rgba.data(), w, h, options)) {
        for (glm::vec2& p : path) p = (p - origin) / s.pixelsPerUnit;
        paths.push_back(std::move(path));
    }
}

}  // namespace engine
