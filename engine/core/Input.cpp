#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::PointerPressed(glm::vec2 screen) {
    pending.pressedSeen = true;
    pending.isPressed = true;
    pending.position = screen;
    physicallyPressed = true;
}

void Input::PointerMoved(glm::vec2 screen) { pending.position = screen; }

void Input::PointerReleased(glm::vec2 screen) {
    pending.releasedSeen = true;
    pending.isPressed = false;
    pending.position = screen;
    physicallyPressed = false;
}

void Input::KeyPressed(const std::string& key) { pending.keys.push_back(key); }

void Input::BeginFrame() {
    bool wasHeld = held;
    down = pending.pressedSeen && !wasHeld;
    // A press and release inside one frame still shows as down and up in that frame.
    up = pending.releasedSeen && (wasHeld || pending.pressedSeen);
    held = physicallyPressed;
    if (down && up && !held) held = false;
    position = pending.position;
    keys = std::move(pending.keys);
    pending = Pending{};
    pending.position = position;
    pending.isPressed = physicallyPressed;
}

bool Input::KeyDown(const std::string& key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace engine
