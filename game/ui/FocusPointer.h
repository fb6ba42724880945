// Painting without a touch screen: the large pointer a child moves over a pointer area (the
// painting canvas) with the arrow keys, the D-pad or the left stick, and that paints while
// the paint button is held. It presses, moves and releases the engine's one pointer
// through Input, so its strokes take the same path as a finger's. Drawing it is the
// caller's (FocusRing). Leans on engine::Input.
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/gfx/Sprite.h"

namespace daubly {

// Marks an interface rectangle (a RectTransform's object) as a place to paint in with the
// pointer; the focus ring counts it as one more target.
class FocusPointerArea : public engine::ComponentOf<FocusPointerArea> {};

class FocusPointer {
public:
    glm::vec2 position{0.0f};  // screen pixels
    bool pressing = false;     // the engine pointer is held down by this pointer

    // One frame: moves the pointer (keys and D-pad speed up while held, the stick by how far
    // it is pushed), kept inside `area`, and presses, drags or lifts the engine pointer as
    // `paint` asks. Speeds are shares of the screen height per second.
    void Step(engine::Input& input, const engine::Rect& area, float dt, float screenHeight, bool paint);
    // Lifts the engine pointer if this pointer holds it.
    void Lift(engine::Input& input);

    // Direction asked by the arrow keys and the D-pad together (each axis -1, 0 or 1).
    static glm::vec2 HeldDirection(const engine::Input& input);

private:
    float heldFor = 0.0f;
};

}  // namespace daubly
