// What the event system tells interface controls about the primary pointer, and the two
// roles a control can take: press-and-click (buttons, toggles) and drag (scroll views,
// pagers). A component takes a role by also deriving from PointerHandler or
// DragHandler; the event system finds the nearest enabled one above the object hit.
#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Object;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin lower left
    glm::vec2 pressPosition{0.0f};  // where the current press began
    glm::vec2 delta{0.0f};          // movement since the previous frame
    float deltaTime = 0.0f;         // real seconds since the previous frame
    Object* pressedObject = nullptr;  // the graphic's object hit at the press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) {}
    virtual void OnPointerUp(const PointerEventData& e) {}
    // Down and up over this same handler with no drag in between.
    virtual void OnPointerClick(const PointerEventData& e) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // Whether this handler takes a drag that runs mostly horizontally (true) or
    // vertically (false); a drag goes to the nearest handler that takes its direction.
    virtual bool TakesDrag(bool horizontal) const { return true; }
    // A press landed beneath the handler: stop any motion of its own.
    virtual void OnInitializePotentialDrag(const PointerEventData& e) {}
    virtual void OnBeginDrag(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) {}
    virtual void OnEndDrag(const PointerEventData& e) {}
};

}  // namespace engine
