/*
 * Turns a graphic's local rectangle into four world-space vertices with group alpha and a
 * whole-pixel clip, and gives graphics their default tint, rectangle and hit test.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void UiDrawContext::AddQuad(const RectTransform& rt, const Rect& local, glm::vec2 uvMin, glm::vec2 uvMax,
                            const Texture* texture, const Color& color) const {
    glm::mat4 m = rt.GetTransform().LocalToWorldMatrix();
    // Group alpha scales only the alpha channel, since colours are blended as straight alpha.
    Color32 c = Color(color.r, color.g, color.b, color.a * node.alpha).ToColor32();
    auto corner = [&](float x, float y, float u, float v) {
        glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return DrawVertex{{p.x, p.y}, {u, v}, c.r, c.g, c.b, c.a};
    };
    float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    // Corners run counter-clockwise from the lower left, each paired with its matching texture
    // corner.
    DrawVertex v[4] = {corner(x0, y0, uvMin.x, uvMin.y), corner(x1, y0, uvMax.x, uvMin.y),
                       corner(x1, y1, uvMax.x, uvMax.y), corner(x0, y1, uvMin.x, uvMax.y)};
    ClipRect clip;
    if (node.clipped) {
        // Pixel edges nearest to the mask's edges: a pixel belongs where its centre is.
        int cx0 = int(std::lround(node.clip.x)), cy0 = int(std::lround(node.clip.y));
        int cx1 = int(std::lround(node.clip.x + node.clip.width));
        int cy1 = int(std::lround(node.clip.y + node.clip.height));
        // Both edges are rounded and then subtracted, so masks sharing an edge meet without gap or
        // overlap: 10.4 to 30.6 becomes x 10, width 21.
        clip = {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
        // A mask from 10.6 to 11.4 rounds to 11 on both sides and covers no pixel centre, so the
        // quad is dropped.
        if (clip.width == 0 || clip.height == 0) return;
    }
    frame.AddQuad(v, texture, BlendMode::Alpha, clip);
}

Color Graphic::DrawColor() const { return Multiply(color, stateTint); }

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

void Graphic::Awake() {
    if (!GetRectTransform()) GetObject().AddComponent<RectTransform>();
}

bool Graphic::IsRaycastHit(glm::vec2 screen) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
