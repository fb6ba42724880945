/*
 * Places a root canvas over the screen and walks its object tree, handing each visitor the alpha,
 * flags and clip rectangle gathered from the ancestors. Drawing runs on this walk, and so can
 * anything else that needs the same order and clipping. Walk applies the screen size first, so the
 * rectangles met on the way are worked out from the current scale. Nested canvases do not draw
 * themselves; the root reaches their objects.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

bool HasEnabledCanvas(const Object& o) {
    for (Canvas* c : o.GetComponents<Canvas>())
        if (c->Enabled()) return true;
    return false;
}

// A mask on this object: a RectMask, or the viewport of a scroll view that clips.
bool Clips(const Object& o) {
    if (auto* m = o.GetComponent<RectMask>(); m && m->Enabled()) return true;
    // A viewport is looked for in two places: scroll views on this object itself and scroll views
    // on its direct parent.
    auto viewportIs = [&](const ScrollRect* s) {
        return s && s->Enabled() && s->clipViewport && s->ViewportRect() && &s->ViewportRect()->GetObject() == &o;
    };
    for (ScrollRect* s : o.GetComponents<ScrollRect>())
        if (viewportIs(s)) return true;
    if (Object* p = o.Parent())
        for (ScrollRect* s : p->GetComponents<ScrollRect>())
            if (viewportIs(s)) return true;
    return false;
}

// The upright box around the four corners, so a rotated mask clips to its bounding box and not to
// its exact shape.
Rect ScreenBounds(const RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give size 0 instead of a negative one: spans 0..10 and 20..30
    // would otherwise have width -10.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state is passed by value, so what a node changes reaches its own subtree but not its
// siblings. An inactive object ends the walk for everything beneath it.
void WalkNode(Object& o, UiNode state, const std::function<void(const UiNode&)>& visit) {
    if (!o.ActiveSelf() || o.IsDestroyRequested()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // The reset covers the group values but leaves the clip, so masks above still apply.
        if (g->ignoreParentGroups) state.alpha = 1.0f, state.interactable = true, state.reachable = true;
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.reachable = state.reachable && !g->HidesFromPointer();
    }
    state.object = &o;
    state.rect = o.GetComponent<RectTransform>();
    if (state.rect) state.rect->Refresh();
    visit(state);
    // The clip is narrowed after the visit, so a mask limits its descendants and not the graphics
    // on its own object.
    if (state.rect && Clips(o)) {
        Rect bounds = ScreenBounds(*state.rect);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    // Children may be added or removed by visitors; walk a copy.
    std::vector<Ref<Object>> children(o.Children().begin(), o.Children().end());
    for (auto& ch : children)
        if (Object* c = ch.Get()) WalkNode(*c, state, visit);
}

}  // namespace

void Canvas::Awake() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
    EventSystem::Ensure(GetEngine());
}

bool Canvas::IsRootCanvas() const {
    for (const Object* o = GetObject().Parent(); o; o = o->Parent())
        if (HasEnabledCanvas(*o)) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

// A nested canvas asks the topmost enabled one, since that is where the scale is applied.
float Canvas::ScaleFactor() const {
    if (Canvas* root = RootCanvasOf(GetObject()); root && root != this) return root->ScaleFactor();
    return appliedScale;
}

float Canvas::ReferencePixelsPerUnit() const {
    auto* scaler = GetObject().GetComponent<CanvasScaler>();
    return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100.0f;
}

void Canvas::ApplyScreen() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    glm::vec2 screen = Screen::Size();
    auto* scaler = GetObject().GetComponent<CanvasScaler>();
    float scale = scaler && scaler->Enabled() ? scaler->ComputeScaleFactor(screen) : scaleFactor;
    // The negated comparison also catches NaN, which would pass a plain scale <= 0 test; an
    // infinite scale is caught by the second half.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    appliedScale = scale;
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->pivot = glm::vec2(0.5f);
    // With both anchors at one point, sizeDelta is the full size. A 1920 x 1080 screen at scale
    // 1920 / 1792 gives 1792 x 1008 units, and the local scale below brings that back to 1920 x
    // 1080 pixels.
    rt->sizeDelta = screen / scale;
    Transform& t = GetTransform();
    t.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(scale));
}

void Canvas::Walk(const std::function<void(const UiNode&)>& visit) {
    ApplyScreen();
    WalkNode(GetObject(), UiNode{}, visit);
}

void Canvas::DrawOverlay(DrawList& frame) {
    // The root's walk already covers nested canvases, so drawing here as well would paint their
    // graphics twice.
    if (!IsRootCanvas()) return;
    Walk([&](const UiNode& node) {
        UiDrawContext ctx{frame, node};
        for (Graphic* g : node.object->GetComponents<Graphic>())
            if (g->Enabled()) g->Draw(ctx);
    });
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->IsRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal overlayOrder keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->overlayOrder < b->overlayOrder; });
    return out;
}

Canvas* RootCanvasOf(const Object& object) {
    Canvas* found = nullptr;
    // The search goes on to the top and overwrites the result, so the highest enabled canvas wins.
    for (const Object* o = &object; o; o = o->Parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->Enabled()) found = c;
    return found;
}

}  // namespace engine
