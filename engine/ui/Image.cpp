/*
 * Draws one textured or plain quad through UiDrawContext::AddQuad, over the rectangle DrawnRect
 * picks from the sprite's proportions and the pivot.
 */
#include "engine/ui/Image.h"

#include "engine/core/Object.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite) return;
    Canvas* canvas = GetCanvas();
    float referencePpu = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    // A sprite with fewer pixels per unit comes out larger: 64 pixels at 50 per unit, with a
    // reference of 100, become 128 units.
    glm::vec2 size = glm::vec2(sprite->rect.width, sprite->rect.height) * (referencePpu / ppu);
    // Anchors drawn together so the size is exactly the sprite's.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

Rect Image::DrawnRect() const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->GetRect();
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteAspect = sprite->rect.width / sprite->rect.height;
    float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        // The pivot shares out the spare height. A 2:1 sprite in a 100 x 100 rectangle gets h =
        // 50; pivot y 0.5 leaves 25 below it, pivot y 0 none.
        return {r.x, r.y + (r.height - h) * rt->Pivot().y, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * rt->Pivot().x, r.y, w, r.height};
}

void Image::Draw(const UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // Stays null without a sprite, which makes AddQuad draw the plain colour.
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    if (sprite && !tex) return;  // a sprite whose texture is gone shows nothing
    glm::vec2 uvMin = sprite ? sprite->UvMin() : glm::vec2(0.0f);
    glm::vec2 uvMax = sprite ? sprite->UvMax() : glm::vec2(1.0f);
    ctx.AddQuad(*rt, DrawnRect(), uvMin, uvMax, tex, DrawColor());
}

}  // namespace engine
