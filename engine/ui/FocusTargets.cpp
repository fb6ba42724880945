/*
 * Walks the root canvases once into a flat, bottom-first list of pointer targets, then tests each
 * candidate's centre against that list. A candidate counts when the topmost target there leads up
 * to the same handler, or when a reachable scroll view hides it. ScrollIntoView works from a found
 * target's rectangle; NextInDirection and NearestTo need only bare rectangles.
 */
#include "engine/ui/FocusTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

glm::vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Looks at the object itself before its parents and passes over disabled handlers. A null start
// gives null, so TopmostAt's result can go straight in.
Component* HandlerAbove(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        for (auto& c : o->Components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

ScrollRect* ScrollAbove(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

bool Inside(const Rect& clip, glm::vec2 p) {
    return p.x >= clip.x && p.x <= clip.x + clip.width && p.y >= clip.y && p.y <= clip.y + clip.height;
}

bool IsAbove(const Object* ancestor, Object* o) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

namespace {
// Every pointer target of the frame once, bottom first, so that each candidate's check is
// a scan of rectangles rather than another walk of every canvas (EventSystem::Raycast's
// rule, the same answers).
struct PointerTarget {
    UiNode node;
    Graphic* graphic;
    Rect bounds;
};

// Scans from the end because later entries are drawn on top. The box test is a cheap filter; the
// graphic's own IsRaycastHit decides.
Object* TopmostAt(const std::vector<PointerTarget>& targets, glm::vec2 p) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const Rect& b = it->bounds;
        if (p.x < b.x || p.x > b.x + b.width || p.y < b.y || p.y > b.y + b.height) continue;
        if (it->node.clipped && !Inside(it->node.clip, p)) continue;
        if (it->graphic->IsRaycastHit(p)) return it->node.object;
    }
    return nullptr;
}
}  // namespace

// Taking the extremes of all corners keeps width and height non-negative when the transform is
// rotated or mirrored: corners spanning (30,40) to (10,20) give {10, 20, 20, 20}.
Rect ScreenRect(const RectTransform& rt) {
    auto corners = rt.GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) lo = glm::min(lo, glm::vec2(c)), hi = glm::max(hi, glm::vec2(c));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<FocusTarget> FindFocusTargets(Engine& engine) {
    std::vector<FocusTarget> out;
    if (!EventSystem::Of(engine)) return out;
    std::vector<PointerTarget> targets;
    for (Canvas* canvas : Canvas::RootCanvases(engine)) {
        canvas->Walk([&](const UiNode& node) {
            if (!node.reachable || !node.rect) return;
            for (Graphic* g : node.object->GetComponents<Graphic>())
                if (g->Enabled() && g->raycastTarget) {
                    targets.push_back({node, g, ScreenRect(*node.rect)});
                    // One target per object: the first enabled graphic that takes the pointer
                    // stands for it.
                    return;
                }
        });
    }
    auto known = [&](Component* h) {
        return std::any_of(out.begin(), out.end(), [h](const FocusTarget& t) { return t.handler.Get() == h; });
    };
    for (const PointerTarget& pt : targets) {
        const UiNode& node = pt.node;
        // Tested here and not in the walk, because a non-interactable graphic still covers what
        // lies beneath it.
        if (!node.interactable) continue;
        Component* handler = HandlerAbove(node.object);
        // Two graphics under one button yield a single entry. If the first one's points failed,
        // the second may still add the handler.
        if (!handler || known(handler)) continue;
        if (auto* s = dynamic_cast<Selectable*>(handler); s && !s->IsInteractable()) continue;
        auto* rt = handler->GetObject().GetComponent<RectTransform>();
        const Rect own = rt ? ScreenRect(*rt) : pt.bounds;
        // The handler's own centre, else the graphic's: some buttons draw on a child.
        for (glm::vec2 p : {Centre(own), Centre(pt.bounds)}) {
            // p is masked off, so reach is judged at the viewport's centre: whatever is topmost
            // there must belong to the scroll view.
            if (node.clipped && !Inside(node.clip, p)) {
                ScrollRect* scroll = ScrollAbove(node.object);
                RectTransform* view = scroll ? scroll->ViewportRect() : nullptr;
                // Out of sight in a scroll view that is itself in reach: one scroll away.
                if (view && IsAbove(&scroll->GetObject(), TopmostAt(targets, view->WorldCenter()))) {
                    out.push_back({Ref<Object>(&handler->GetObject()), Ref<Component>(handler), own, p, Ref<ScrollRect>(scroll), true});
                    break;
                }
                continue;
            }
            // Handlers are compared, not graphics, so a child label drawn over a button's centre
            // still counts as the button.
            if (HandlerAbove(TopmostAt(targets, p)) == handler) {
                out.push_back({Ref<Object>(&handler->GetObject()), Ref<Component>(handler), own, p,
                               Ref<ScrollRect>(ScrollAbove(node.object)), false});
                break;
            }
        }
    }
    return out;
}

// target.screen is a snapshot, while viewport and content are measured now. The target must come
// from a search made since the content last moved, or the shift is wrong.
void ScrollIntoView(const FocusTarget& target) {
    ScrollRect* scroll = target.scroll.Get();
    RectTransform* view = scroll ? scroll->ViewportRect() : nullptr;
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!view || !content) return;
    const Rect v = ScreenRect(*view), c = ScreenRect(*content);
    glm::vec2 position = scroll->NormalizedPosition();
    // Per axis: how far the content must travel (screen pixels) to bring the target inside,
    // then that as a share of how far the content can travel at all.
    auto axis = [](float lo, float size, float viewLo, float viewSize, float contentSize, float& norm) {
        const float travel = contentSize - viewSize;
        // Content that fits has nowhere to travel; leaving early also avoids a division by zero.
        if (travel <= 0) return;
        float shift = 0;  // positive: the content moves towards higher coordinates
        if (lo < viewLo) shift = viewLo - lo;
        else if (lo + size > viewLo + viewSize) shift = (viewLo + viewSize) - (lo + size);
        // Raising the content lowers the normalized position. With content 1000 and viewport 400
        // high, travel is 600; a target 60 below the viewport gives shift 60, so norm drops by
        // 0.1.
        norm = std::clamp(norm - shift / travel, 0.0f, 1.0f);
    };
    if (scroll->horizontal) axis(target.screen.x, target.screen.width, v.x, v.width, c.width, position.x);
    if (scroll->vertical) axis(target.screen.y, target.screen.height, v.y, v.height, c.height, position.y);
    scroll->StopMovement();
    scroll->SetNormalizedPosition(position);
}

std::optional<size_t> NextInDirection(const std::vector<Rect>& rects, const Rect& from, glm::vec2 direction) {
    const glm::vec2 c = Centre(from);
    // The direction turned a quarter: moving right makes side vertical, so lanes are compared in
    // y; moving up, in x.
    const glm::vec2 side(-direction.y, direction.x);
    // `from`'s extent across the direction.
    const float fromLo = std::abs(side.x) > 0 ? from.x : from.y;
    const float fromHi = fromLo + (std::abs(side.x) > 0 ? from.width : from.height);
    std::optional<size_t> best;
    bool bestInLane = false;
    float bestCost = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        const glm::vec2 d = Centre(r) - c;
        const float ahead = glm::dot(d, direction);
        // The half pixel of slack drops `from` itself when it is in the list, and rectangles level
        // with it.
        if (ahead <= 0.5f) continue;
        const float lo = std::abs(side.x) > 0 ? r.x : r.y;
        const float hi = lo + (std::abs(side.x) > 0 ? r.width : r.height);
        const bool inLane = lo < fromHi && hi > fromLo;
        const float cost = ahead + 2.0f * std::abs(glm::dot(d, side));
        // Sharing the lane beats any cost: a rectangle 200 ahead in the lane wins over one outside
        // it costing 60. Equal costs keep the earlier index.
        if (!best || (inLane && !bestInLane) || (inLane == bestInLane && cost < bestCost)) {
            best = i;
            bestInLane = inLane;
            bestCost = cost;
        }
    }
    return best;
}

std::optional<size_t> NearestTo(const std::vector<Rect>& rects, glm::vec2 point) {
    std::optional<size_t> best;
    float bestDistance = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const float d = glm::length(Centre(rects[i]) - point);
        if (!best || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

}  // namespace engine
