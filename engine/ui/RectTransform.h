// Interface rectangles: a component that lays its object out inside the rectangle of its
// parent by anchors, pivot, anchored position and size delta. Not a layout engine (no
// automatic rows or columns; ScrollRect pages and the accordion place their own children).
// Leans on the object's Transform, which stays the one truth for position, rotation and
// scale, so tweens and game code may move interface objects through either.
//
// The relations, per axis, with P the parent rectangle's size (0 without a parent rect):
//   size           = (anchorMax - anchorMin) * P + sizeDelta
//   offsetMin      = anchoredPosition - sizeDelta * pivot
//   offsetMax      = anchoredPosition + sizeDelta * (1 - pivot)
//   localPosition  = parent rect min + lerp(anchorMin, anchorMax, pivot) * P + anchoredPosition
//   rect (local)   = (-pivot * size, size), relative to the object's own position
// Under a Canvas, world space is screen pixels (origin lower left): the canvas root sits
// at the screen centre with the canvas scale factor as its scale.
//
// Build interface objects with CreateUiObject (or SetParent(parent, false)): a plain
// SetParent keeps the world scale and so undoes the canvas scale on the child.
#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class Object;
class Engine;

class RectTransform : public ComponentOf<RectTransform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Anchors and pivot, normalised in the parent's rectangle (anchors) or in this one (pivot).
    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    void SetAnchorMin(glm::vec2 a);          // keeps anchoredPosition and sizeDelta
    void SetAnchorMax(glm::vec2 a);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);              // keeps anchoredPosition: the rectangle moves

    // Position of the pivot relative to the anchor reference point.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Size beyond what the anchors span.
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 s) { sizeDelta = s; }
    // Edges relative to the anchors: lower-left and upper-right.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in the object's local space (the pivot at 0, 0) and its size.
    Rect GetRect() const;
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Sets the size along one axis to `size`, the anchors staying where they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in world space (screen pixels under a canvas): lower left, upper left,
    // upper right, lower right; rotation and scale honoured.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    glm::vec2 WorldCenter() const;
    // Screen point to the rectangle's local space (z ignored); false when the object's
    // transform cannot be inverted (a zero scale).
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The parent's rectangle transform, or null at the top of an interface tree.
    RectTransform* ParentRect() const;

    // Brings the object's local position in line with the parent's current rectangle
    // (after the parent resized or re-anchored, or the object changed parent). Every
    // query above does it; drawing and hit testing do it top-down each frame.
    void Refresh() const;

protected:
    void Awake() override;

private:
    friend class Canvas;  // a root canvas sizes its rectangle from the screen
    glm::vec2 ParentSize() const;
    glm::vec2 RefreshUp() const;

    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    // The anchor reference point the local position was last measured from, and what
    // was seen then; a changed parent or a moved transform is told apart with them.
    mutable glm::vec2 reference{0.0f};
    mutable glm::vec2 lastLocal{0.0f};
    mutable const Object* referenceParent = nullptr;
    mutable bool measured = false;
};

// Creates an active object with a RectTransform under `parent` (null: a root in the
// active scene), keeping its local values (scale 1) rather than its world ones.
RectTransform* CreateUiObject(Engine& engine, const std::string& name, Object* parent);

}  // namespace engine
