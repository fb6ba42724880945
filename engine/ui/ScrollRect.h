// Scroll views: a ScrollRect moves its content rectangle inside its viewport when the
// pointer drags it, along the axes it allows, keeping the content over the viewport
// (clamped: no gap at either end; content smaller than the viewport rests where its
// pivot puts it). After a release the content glides on and slows down (inertia).
// The normalised position is 0..1 per axis: x 0 = content's left edge at the viewport's
// left, 1 = its right edge at the viewport's right; y 0 = bottom, 1 = top.
// The viewport is clipped (a RectMask-like mask) unless clipViewport is off.
// Leans on RectTransform and the event system's DragHandler role. Times are real time.
#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public DragHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);  // copies settings, not listeners or motion
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;   // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    bool clipViewport = true;
    Event<glm::vec2> onValueChanged;  // the normalised position, after the content moved

    RectTransform* ViewportRect() const;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    glm::vec2 Velocity() const { return velocity; }  // viewport units per second
    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging; }

    // Content and viewport rectangles in viewport space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    // DragHandler.
    bool TakesDrag(bool alongX) const override { return alongX ? horizontal : vertical; }
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;
    // Moves the content by `delta` in viewport space; returns the part of the move that
    // the clamp kept.
    glm::vec2 MoveContent(glm::vec2 delta);
    // How far the content must move (viewport space) to sit inside the clamp.
    glm::vec2 ClampOffset() const;
    bool PointerInViewport(glm::vec2 screen, glm::vec2& local) const;

private:
    glm::vec2 velocity{0.0f};
    bool dragging = false;
    glm::vec2 pointerStart{0.0f};
    glm::vec2 contentStart{0.0f};
    glm::vec2 previousContent{0.0f};
    bool havePrevious = false;
    long long lastDragFrame = -1;
};

}  // namespace engine
