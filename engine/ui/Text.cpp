/*
 * Rasterises the string at its on-screen pixel size and draws the texture as one tinted quad. Draw
 * gathers what shapes the texture into a Key and renders again when it differs from the last one.
 * The texture's size is then divided by the scale to get back to canvas units, aligned in the
 * rectangle and snapped to pixels.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void ReportMissingRasterizerOnce() {
    if (MissingRasterizerReported()) return;
    MissingRasterizerReported() = true;
    Log::Warning("no font rasterizer installed: interface text is not drawn");
}

TextLineAlign LineAlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
            return TextLineAlign::Center;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
            return TextLineAlign::Right;
        default: return TextLineAlign::Left;
    }
}

// Where in the rectangle the block sits: 0, 0.5 or 1 along each axis (y up).
glm::vec2 AnchorFraction(TextAnchor a) {
    // Relies on the enum's order, three columns per row from the top: MiddleRight is 5, giving
    // column 2 and row 1, so (1, 0.5).
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace

Text::Text(const Text& other)
    : Graphic(other), text(other.text), fontSize(other.fontSize), alignment(other.alignment), wrap(other.wrap) {}

glm::vec2 Text::PreferredSize() const {
    FontRasterizer* font = GetFontRasterizer();
    if (!font || !font->Ready() || text.empty() || fontSize <= 0) return {0, 0};
    RectTransform* rt = GetRectTransform();
    int wrapWidth = wrap && rt ? int(std::floor(rt->Width())) : 0;
    glm::ivec2 s = font->Measure(text, fontSize, wrapWidth > 0 ? wrapWidth : 0);
    return glm::vec2(s);
}

void Text::Draw(const UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || text.empty() || fontSize <= 0) return;
    FontRasterizer* font = GetFontRasterizer();
    if (!font) {
        ReportMissingRasterizerOnce();
        return;
    }
    if (!font->Ready()) return;  // the rasterizer has said why, once
    float scale = std::abs(GetTransform().LossyScale().x);
    // Written as a negation so that NaN is rejected too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    Rect r = rt->GetRect();
    // Font size 14 at scale 1.5 renders at 21 pixels, and a width of 101 wraps at 151.
    Key key{text, int(std::lround(float(fontSize) * scale)), wrap ? int(std::floor(r.width * scale)) : 0,
            LineAlignOf(alignment)};
    if (key.pixelSize < 1) return;
    // A wrap width of 0 stands for no wrapping, so a rectangle this narrow draws nothing instead.
    if (wrap && key.wrapWidth < 1) return;
    if (!haveRendered || !(key == renderedKey)) {
        rendered = font->Render(key.text, key.pixelSize, Color32(255, 255, 255, 255), key.wrapWidth, key.align);
        renderedKey = key;
        // Set even if Render returned null, so a failed string is not tried again until its key
        // changes.
        haveRendered = true;
    }
    if (!rendered || rendered->Width() == 0 || rendered->Height() == 0) return;
    glm::vec2 size = glm::vec2(float(rendered->Width()), float(rendered->Height())) / scale;
    glm::vec2 f = AnchorFraction(alignment);
    glm::vec2 at(r.x + (r.width - size.x) * f.x, r.y + (r.height - size.y) * f.y);
    // Unrotated text lands on whole pixels, so its texels map one to one.
    glm::quat q = GetTransform().Rotation();
    // A w near 1 or -1 both mean no rotation.
    if (std::abs(q.w) > 0.99999f) {
        glm::vec3 world = GetTransform().TransformPoint(glm::vec3(at, 0.0f));
        glm::vec2 snapped(std::round(world.x), std::round(world.y));
        // The correction is in pixels, so it is divided back: world x 100.4 at scale 2 shifts by
        // -0.2.
        at += (snapped - glm::vec2(world)) / scale;
    }
    ctx.AddQuad(*rt, Rect{at.x, at.y, size.x, size.y}, {0, 0}, {1, 1}, rendered.get(), DrawColor());
}

}  // namespace engine
