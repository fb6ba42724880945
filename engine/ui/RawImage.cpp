/*
 * Sizes and draws a single textured quad, doing nothing when the rectangle or the texture is
 * absent.
 */
#include "engine/ui/RawImage.h"

#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !texture) return;
    // With both anchors at one point the parent's size drops out, leaving sizeDelta as the whole
    // size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({float(texture->Width()), float(texture->Height())});
}

void RawImage::Draw(const UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || !texture) return;
    glm::vec2 uvMin(uvRect.x, uvRect.y), uvMax(uvRect.x + uvRect.width, uvRect.y + uvRect.height);
    ctx.AddQuad(*rt, rt->GetRect(), uvMin, uvMax, texture.get(), DrawColor());
}

}  // namespace engine
