// Pointer and key input as data. A backend (or a script) reports what happened since the
// last frame; the frame loop derives this frame's down / held / up states once. One
// pointer only: the first touch or the left mouse button.
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

class Input {
public:
    // Backend side: events in the order they happened.
    void PointerPressed(glm::vec2 screen);
    void PointerMoved(glm::vec2 screen);
    void PointerReleased(glm::vec2 screen);
    void KeyPressed(const std::string& key);  // key names as SDL names them, lower case ("p", "1")

    // Frame loop: turns the reported events into this frame's states.
    void BeginFrame();

    // Game side, valid for the whole frame.
    bool PointerDown() const { return down; }   // pressed this frame
    bool PointerHeld() const { return held; }   // pressed now
    bool PointerUp() const { return up; }       // released this frame
    glm::vec2 PointerPosition() const { return position; }  // pixels, origin bottom-left
    bool KeyDown(const std::string& key) const;
    const std::vector<std::string>& KeysDown() const { return keys; }

private:
    struct Pending {
        bool pressedSeen = false;
        bool releasedSeen = false;
        bool isPressed = false;
        glm::vec2 position{0.0f};
        std::vector<std::string> keys;
    };
    Pending pending;
    bool down = false, held = false, up = false;
    bool physicallyPressed = false;
    glm::vec2 position{0.0f};
    std::vector<std::string> keys;
};

}  // namespace engine
