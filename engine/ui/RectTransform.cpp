#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Awake() { Refresh(); }

RectTransform* RectTransform::ParentRect() const {
    Object* p = GetObject().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect();
    return p ? p->Size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::Size() const {
    // The screen is applied first because sizeDelta of a root canvas comes from it; children reach
    // this line through ParentSize, which climbs the tree.
    if (Canvas* c = GetObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) c->ApplyScreen();
    return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
}

Rect RectTransform::GetRect() const {
    glm::vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Refresh() const { RefreshUp(); }

// Refreshes the rectangles from the top of the tree down to this one, each level once,
// and returns this one's size, which the level below measures from (asking each parent
// for its size again would walk the rest of the chain at every level).
glm::vec2 RectTransform::RefreshUp() const {
    Transform& t = GetTransform();
    if (Canvas* c = GetObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) {
        c->ApplyScreen();  // the canvas places its root itself, from the screen
        reference = glm::vec2(0.0f);
        lastLocal = glm::vec2(t.LocalPosition());
        referenceParent = GetObject().Parent();
        measured = true;
        return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
    }
    glm::vec2 parentSize(0.0f), fresh(0.0f);
    if (RectTransform* p = ParentRect()) {
        parentSize = p->RefreshUp();
        // The anchor reference point in the parent's rectangle, from the size just found.
        Rect pr{-p->pivot.x * parentSize.x, -p->pivot.y * parentSize.y, parentSize.x, parentSize.y};
        glm::vec2 size{pr.width, pr.height};
        glm::vec2 anchorAtPivot = anchorMin + (anchorMax - anchorMin) * pivot;
        fresh = glm::vec2(pr.x, pr.y) + anchorAtPivot * size;
    }
    glm::vec3 local = t.LocalPosition();
    glm::vec2 xy(local);
    const Object* parent = GetObject().Parent();
    if (!measured) {
        // A new rectangle reads its local position as the anchored position.
        xy = fresh + xy;
    } else if (parent != referenceParent) {
        // Re-parented. An unchanged local position means the local values were kept, so
        // the anchored position is kept too; otherwise the world position was kept.
        if (xy == lastLocal) xy = fresh + (lastLocal - reference);
    } else {
        xy += fresh - reference;
    }
    reference = fresh;
    referenceParent = parent;
    measured = true;
    lastLocal = xy;
    if (xy != glm::vec2(local)) t.SetLocalPosition({xy.x, xy.y, local.z});
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Refresh();
    return glm::vec2(GetTransform().LocalPosition()) - reference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Refresh();
    glm::vec3 local = GetTransform().LocalPosition();
    glm::vec2 xy = reference + p;
    GetTransform().SetLocalPosition({xy.x, xy.y, local.z});
    // Records this move as known; otherwise a later re-parent that keeps local values would be
    // taken for one that kept the world position.
    lastLocal = xy;
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
    Refresh();
    anchorMin = a;
    Refresh();
}

void RectTransform::SetAnchorMax(glm::vec2 a) {
    Refresh();
    anchorMax = a;
    Refresh();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Refresh();
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(glm::vec2 p) {
    Refresh();
    pivot = p;
    Refresh();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot); }

// Moves the lower-left edges and leaves the upper-right ones. With pivot 0.5, anchored 0 and
// sizeDelta 100, setting -70 gives offset -20, sizeDelta 120 and anchored -10, so the edges are
// -70 and 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMin();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta -= offset;
    SetAnchoredPosition(anchored + offset * (glm::vec2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMax();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta += offset;
    SetAnchoredPosition(anchored + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    glm::vec2 parent = ParentSize();
    // Solves the size relation for sizeDelta: 300 wanted in a parent of 800 with anchors 0 and 1
    // gives -500.
    sizeDelta[i] = size - parent[i] * (anchorMax[i] - anchorMin[i]);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    Rect r = GetRect();
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

glm::vec2 RectTransform::WorldCenter() const {
    auto c = GetWorldCorners();
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    Refresh();
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // The screen looks straight down z: meet the rectangle's plane along that line.
    glm::vec3 origin(m[3]);
    glm::vec3 ex(m * glm::vec4(1, 0, 0, 0)), ey(m * glm::vec4(0, 1, 0, 0));
    glm::vec3 n = glm::cross(ex, ey);
    // A zero x or y scale flattens the rectangle to a line or point, which has no plane to hit.
    if (glm::length(n) < 1e-12f) return false;
    if (std::abs(n.z) < 1e-6f * glm::length(n)) return false;  // seen edge-on
    glm::vec3 p(screen, 0.0f);
    // Solves dot(n, p + (0, 0, t) - origin) = 0 for t; the edge-on test above keeps n.z away from
    // zero.
    float t = glm::dot(n, origin - p) / n.z;
    glm::vec3 hit = p + glm::vec3(0, 0, t);
    glm::vec4 l = glm::inverse(m) * glm::vec4(hit, 1.0f);
    local = glm::vec2(l);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    if (!ScreenToLocal(screen, local)) return false;
    Rect r = GetRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

RectTransform* CreateUiObject(Engine& engine, const std::string& name, Object* parent) {
    // A child of a template is created as a template too.
    Object* o = parent && parent->IsTemplate() ? engine.CreateTemplate(name)
                                              : engine.CreateObject(name, parent ? parent->GetScene() : nullptr);
    if (parent) o->SetParent(parent, false);
    return o->AddComponent<RectTransform>();
}

}  // namespace engine
