/*
 * Builds each tween from a getter and a setter for one property, passes them to To with the end
 * value and duration, and returns the handle for further setup. The lambdas keep plain references,
 * so a tween must stop before the thing it writes to is gone. For components SetTarget provides
 * both the key and the life; for materials the two come separately, from SetTarget and SetLife.
 */
#include "tween/Shortcuts.h"

#include "engine/audio/AudioSource.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tween/To.h"

namespace tween {

Tween Fade(engine::Graphic& g, float alpha, float duration) {
    return To([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration).SetTarget(g);
}

Tween Fade(engine::CanvasGroup& group, float alpha, float duration) {
    return To([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration).SetTarget(group);
}

Tween Color(engine::Material& m, const engine::Renderer& holder, glm::vec4 colour, float duration) {
    // The material pointer serves as the key only, and the renderer's life decides when the tween
    // stops. A holder that outlives the material would leave the lambdas with a dead reference.
    return To([&m] { return m.Color(); }, [&m](glm::vec4 c) { m.SetColor(c); }, colour, duration)
        .SetTarget(&m)
        .SetLife(holder.Life());
}

Tween Fade(engine::Material& m, const engine::Renderer& holder, float alpha, float duration) {
    return To([&m] { return m.Color().a; },
              [&m](float a) {
                  // The colour is read afresh at each step so that only alpha is replaced, and
                  // changes made to red, green and blue during the fade survive.
                  glm::vec4 c = m.Color();
                  c.a = a;
                  m.SetColor(c);
              },
              alpha, duration)
        .SetTarget(&m)
        .SetLife(holder.Life());
}

Tween OrthoSize(engine::Camera& cam, float size, float duration) {
    return To([&cam] { return cam.orthographicSize; }, [&cam](float s) { cam.orthographicSize = s; }, size, duration)
        .SetTarget(cam);
}

Tween AnchorPos(engine::RectTransform& r, glm::vec2 p, float duration) {
    return To([&r] { return r.AnchoredPosition(); }, [&r](glm::vec2 v) { r.SetAnchoredPosition(v); }, p, duration)
        .SetTarget(r);
}

Tween AnchorPosX(engine::RectTransform& r, float x, float duration) {
    // The setter takes the current y at each write, so other code may move the rectangle
    // vertically meanwhile; AnchorPos writes both axes.
    return To([&r] { return r.AnchoredPosition().x; },
              [&r](float v) { r.SetAnchoredPosition({v, r.AnchoredPosition().y}); }, x, duration)
        .SetTarget(r);
}

Tween SizeDelta(engine::RectTransform& r, glm::vec2 size, float duration) {
    return To([&r] { return r.SizeDelta(); }, [&r](glm::vec2 v) { r.SetSizeDelta(v); }, size, duration).SetTarget(r);
}

Tween VerticalScroll(engine::ScrollRect& view, float position, float duration) {
    return To([&view] { return view.VerticalNormalizedPosition(); },
              [&view](float y) { view.SetVerticalNormalizedPosition(y); }, position, duration)
        .SetTarget(view);
}

Tween Volume(engine::AudioSource& source, float volume, float duration) {
    // No range check is made here: whatever value the tween produces goes to SetVolume.
    return To([&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); }, volume, duration)
        .SetTarget(source);
}

}  // namespace tween
