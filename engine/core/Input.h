// Pointer, key and game controller input as data. A backend (or a script) reports what
// happened since the last frame; the frame loop derives this frame's down / held / up
// states once. One pointer only: the first touch or the left mouse button. Controllers
// are pooled: a button held on any connected controller counts as held.
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Input {
public:
    // Backend side: events in the order they happened.
    void PointerPressed(glm::vec2 screen);
    void PointerMoved(glm::vec2 screen);
    void PointerReleased(glm::vec2 screen);
    // Key names as SDL names them, lower case ("p", "1", "return", "up"). A key pressed with
    // Ctrl (and Shift) is reported as "ctrl+z" ("ctrl+shift+z"); it is held under its bare
    // name ("z") until released, whatever the modifiers are by then.
    void KeyPressed(const std::string& key);
    void KeyReleased(const std::string& key);
    // Game controller buttons by SDL's names ("a", "b", "x", "y", "start", "back",
    // "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright").
    void ButtonPressed(const std::string& button);
    void ButtonReleased(const std::string& button);
    // Axes by SDL's names ("leftx", "lefty", "rightx", "righty", "lefttrigger",
    // "righttrigger"), -1..1 (triggers 0..1). Up is positive: "lefty" is 1 with the stick
    // pushed away from the player, as screen y runs up.
    void AxisMoved(const std::string& axis, float value);
    // How many game controllers are connected; when the last one goes its buttons are let go
    // and its axes centred, so nothing stays held.
    void ControllersConnected(int count);

    // Frame loop: turns the reported events into this frame's states.
    void BeginFrame();

    // Game side, valid for the whole frame.
    bool PointerDown() const { return down; }   // pressed this frame
    bool PointerHeld() const { return held; }   // pressed now
    bool PointerUp() const { return up; }       // released this frame
    glm::vec2 PointerPosition() const { return position; }  // pixels, origin bottom-left
    bool KeyDown(const std::string& key) const;  // pressed this frame, by its reported name ("ctrl+z")
    const std::vector<std::string>& KeysDown() const { return keys; }
    bool KeyHeld(const std::string& key) const;  // bare names: "z", "space"
    bool KeyUp(const std::string& key) const;    // released this frame
    bool ButtonDown(const std::string& button) const;
    bool ButtonHeld(const std::string& button) const;
    bool ButtonUp(const std::string& button) const;
    float Axis(const std::string& axis) const;   // 0 when never reported
    glm::vec2 LeftStick() const { return {Axis("leftx"), Axis("lefty")}; }
    int ControllerCount() const { return controllers; }

    // "ctrl+shift+z" -> "z"; a name without modifiers as it is.
    static std::string BareKeyName(const std::string& key);

private:
    // Presses, releases and what is held now for one kind of named control.
    struct Switches {
        std::vector<std::string> pressed, released;  // pending for the next frame
        std::vector<std::string> heldNow;            // as the events left it
        std::vector<std::string> down, up, held;     // this frame
        void Press(const std::string& name);
        void Release(const std::string& name);
        void BeginFrame();
    };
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
    Switches keySwitches, buttons;
    std::map<std::string, float> axesNow, axes;
    int controllers = 0;
};

}  // namespace engine
