/*
 * Scrolls by changing the content's anchored position, while bounds and limits are compared in
 * viewport space through the content's lower-left corner. Drags, glides, normalised placement and
 * the per-frame settling all go through MoveContent, which applies a delta, measures again and
 * corrects by ClampOffset. OnBeginDrag records where pointer and content started, OnDrag places
 * the content from those and blends the measured speed into `velocity`, and LateUpdate spends that
 * velocity once the drag is over.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

glm::vec2 MinOf(const Rect& r) { return {r.x, r.y}; }
glm::vec2 SizeOf(const Rect& r) { return {r.width, r.height}; }

}  // namespace

// The two references are copied as they stand; RemapReferences redirects them when a tree is
// cloned.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o), DragHandler(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal),
      vertical(o.vertical), inertia(o.inertia), decelerationRate(o.decelerationRate), clipViewport(o.clipViewport) {}

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = ViewportRect();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = ViewportRect();
    RectTransform* c = content.Get();
    if (!v || !c) return {};
    auto corners = c->GetWorldCorners();
    // Read after GetWorldCorners, which refreshes the content and the rectangles above it, so a
    // viewport among them is already in place.
    glm::mat4 toView = v->GetTransform().WorldToLocalMatrix();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (auto& w : corners) {
        glm::vec2 p(toView * glm::vec4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::ClampOffset() const {
    RectTransform* c = content.Get();
    if (!c) return glm::vec2(0.0f);
    Rect cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 cmin = MinOf(cb), csize = SizeOf(cb), vmin = MinOf(vb), vsize = SizeOf(vb);
    glm::vec2 offset(0.0f);
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        // A locked axis is not clamped either: its content stays where it was put.
        if (!axes[i]) continue;
        float wanted;
        // With content 1000 wide and a viewport from -200 to 200, the content's left edge may lie
        // in -800..-200; at -150 the offset is -50. The size test also keeps the lower bound from
        // exceeding the upper, as std::clamp requires. Content 100 wide with pivot 1 rests at 100,
        // against the right edge.
        if (csize[i] >= vsize[i]) wanted = std::clamp(cmin[i], vmin[i] + vsize[i] - csize[i], vmin[i]);
        else wanted = vmin[i] + (vsize[i] - csize[i]) * c->Pivot()[i];
        offset[i] = wanted - cmin[i];
    }
    return offset;
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return glm::vec2(0.0f);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    glm::vec2 before = MinOf(ContentBounds());
    if (delta != glm::vec2(0.0f)) {
        // Viewport space to the space the content's position lives in.
        glm::vec4 world = v->GetTransform().LocalToWorldMatrix() * glm::vec4(delta, 0.0f, 0.0f);
        Object* parent = c->GetObject().Parent();
        glm::vec2 local = parent ? glm::vec2(parent->GetTransform().WorldToLocalMatrix() * world) : glm::vec2(world);
        c->SetAnchoredPosition(c->AnchoredPosition() + local);
    }
    // Measured after the move, and also for a zero delta, which is how content is pulled back
    // after a resize.
    glm::vec2 fix = ClampOffset();
    if (fix != glm::vec2(0.0f)) {
        // A w of 0 transforms the offset as a direction, leaving translation out.
        glm::vec4 world = v->GetTransform().LocalToWorldMatrix() * glm::vec4(fix, 0.0f, 0.0f);
        Object* parent = c->GetObject().Parent();
        glm::vec2 local = parent ? glm::vec2(parent->GetTransform().WorldToLocalMatrix() * world) : glm::vec2(world);
        c->SetAnchoredPosition(c->AnchoredPosition() + local);
    }
    glm::vec2 moved = MinOf(ContentBounds()) - before;
    // The threshold keeps rounding noise in idle frames from raising the event.
    if (glm::length(moved) > 1e-4f) onValueChanged.Raise(NormalizedPosition());
    return moved;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    Rect cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 out;
    for (int i = 0; i < 2; ++i) {
        float hidden = SizeOf(cb)[i] - SizeOf(vb)[i];
        float ahead = MinOf(vb)[i] - MinOf(cb)[i];
        // Content 1000 over a viewport of 400 hides 600; with minimums -500 and -200, 300 lies
        // ahead, giving 0.5. With nothing hidden the answer is 0 or 1, avoiding the division.
        out[i] = hidden <= 1e-4f ? (ahead > 1e-4f ? 1.0f : 0.0f) : ahead / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    if (!content.Get()) return;
    Rect cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 delta(0.0f);
    for (int i = 0; i < 2; ++i) {
        float hidden = SizeOf(cb)[i] - SizeOf(vb)[i];
        if (hidden <= 0) continue;
        float wantedMin = MinOf(vb)[i] - std::clamp(p[i], 0.0f, 1.0f) * hidden;
        delta[i] = wantedMin - MinOf(cb)[i];
    }
    // Setting a position is not scrolling by hand: any axis may be placed.
    bool h = horizontal, v = vertical;
    // MoveContent drops the delta of a locked axis, so both are opened for this one call and then
    // restored.
    horizontal = vertical = true;
    MoveContent(delta);
    horizontal = h, vertical = v;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

// Converts the point without testing the bounds, so a drag can continue outside the viewport. It
// fails when there is no viewport rectangle or the point cannot be projected onto it.
bool ScrollRect::PointerInViewport(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* v = ViewportRect();
    return v && v->ScreenToLocal(screen, local);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content.Get() || !PointerInViewport(e.position, pointerStart)) return;
    dragging = true;
    contentStart = MinOf(ContentBounds());
    previousContent = contentStart;
    havePrevious = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    glm::vec2 local;
    if (!dragging || !PointerInViewport(e.position, local)) return;
    // Measured from the start of the drag, not from the last frame, so clamped moves do not build
    // up a drift between pointer and content.
    glm::vec2 wanted = contentStart + (local - pointerStart);
    glm::vec2 delta = wanted - MinOf(ContentBounds());
    MoveContent(delta);
    if (e.deltaTime > 0) {
        glm::vec2 now = MinOf(ContentBounds());
        glm::vec2 speed = (now - previousContent) / e.deltaTime;
        // A frame of 0.02 s takes 20% of the new speed, and one of 0.1 s or longer takes all of
        // it. The speed comes from real movement, so pushing against an end brings it towards
        // zero.
        velocity = glm::mix(velocity, speed, std::min(1.0f, e.deltaTime * 10.0f));
        previousContent = now;
    }
    // Tells LateUpdate that this frame's velocity is already updated and must not be damped as
    // well.
    lastDragFrame = GetEngine().Time().frameCount;
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging = false;
    if (!inertia) velocity = glm::vec2(0.0f);
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!content.Get()) return;
    float dt = GetEngine().Time().unscaledDeltaTime;
    if (dragging) {
        // A pointer held still lets the glide die down before the release.
        if (dt > 0 && lastDragFrame != GetEngine().Time().frameCount)
            velocity = glm::mix(velocity, glm::vec2(0.0f), std::min(1.0f, dt * 10.0f));
        return;
    }
    if (inertia && velocity != glm::vec2(0.0f) && dt > 0) {
        glm::vec2 wanted = velocity * dt;
        glm::vec2 moved = MoveContent(wanted);
        for (int i = 0; i < 2; ++i)
            if (std::abs(moved[i] - wanted[i]) > 1e-3f) velocity[i] = 0;  // ran into an end
        // The power makes the slowdown independent of frame rate: two steps of 0.5 s keep about
        // 0.367 each, together 0.135.
        velocity *= std::pow(decelerationRate, dt);
        // Exponential decay alone would creep on, so speeds below one unit per second count as
        // rest.
        if (glm::length(velocity) < 1.0f) velocity = glm::vec2(0.0f);
    } else {
        MoveContent(glm::vec2(0.0f));  // content or viewport may have changed size
    }
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

}  // namespace engine
