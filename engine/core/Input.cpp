/*
 * Collects reported events in pending state and publishes them as a frame's readable state when
 * BeginFrame runs. The pointer, the keys and the buttons each keep both what happened since the
 * last BeginFrame and what is held now, so a tap shorter than a frame is not lost. Queries read
 * only the published copies, so an event reported mid-frame shows after the next BeginFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {
namespace {
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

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

std::string Input::BareKeyName(const std::string& key) {
    std::string bare = key;
    // The order matters: "ctrl+shift+z" loses "ctrl+", then "shift+", leaving "z". A name that is
    // only a prefix, such as "ctrl+", stays whole.
    for (const char* prefix : {"ctrl+", "shift+"})
        if (bare.size() > std::char_traits<char>::length(prefix) && bare.rfind(prefix, 0) == 0)
            bare.erase(0, std::char_traits<char>::length(prefix));
    return bare;
}

void Input::KeyPressed(const std::string& key) {
    // Every report is kept with its modifiers, so a repeated press of a held key counts as down
    // again.
    pending.keys.push_back(key);
    keySwitches.Press(BareKeyName(key));
}

void Input::KeyReleased(const std::string& key) { keySwitches.Release(BareKeyName(key)); }

void Input::ButtonPressed(const std::string& button) { buttons.Press(button); }

void Input::ButtonReleased(const std::string& button) { buttons.Release(button); }

void Input::AxisMoved(const std::string& axis, float value) { axesNow[axis] = std::clamp(value, -1.0f, 1.0f); }

void Input::ControllersConnected(int count) {
    controllers = std::max(0, count);
    if (controllers > 0) return;
    // Iterates over a copy because Release erases from heldNow. The releases are pending, so
    // ButtonUp reports them in the next frame.
    for (std::string name : std::vector<std::string>(buttons.heldNow)) buttons.Release(name);
    for (auto& [name, value] : axesNow) value = 0.0f;
}

void Input::Switches::Press(const std::string& name) {
    pressed.push_back(name);
    if (!Contains(heldNow, name)) heldNow.push_back(name);
}

void Input::Switches::Release(const std::string& name) {
    // A release of something never pressed (held before the game started) is no event.
    if (!Contains(heldNow, name) && !Contains(pressed, name)) return;
    released.push_back(name);
    std::erase(heldNow, name);
}

void Input::Switches::BeginFrame() {
    down = std::move(pressed);
    up = std::move(released);
    // Copied, not moved: heldNow must outlast the frame for controls that stay held without new
    // events.
    held = heldNow;
    pressed.clear();
    released.clear();
}

void Input::BeginFrame() {
    bool wasHeld = held;
    // A release and new press within one frame of a held pointer give up and held, but no down.
    down = pending.pressedSeen && !wasHeld;
    // A press and release inside one frame still shows as down and up in that frame.
    up = pending.releasedSeen && (wasHeld || pending.pressedSeen);
    held = physicallyPressed;
    if (down && up && !held) held = false;
    position = pending.position;
    keys = std::move(pending.keys);
    pending = Pending{};
    // Without this carry-over, a frame with no pointer events would put the position at 0,0.
    pending.position = position;
    pending.isPressed = physicallyPressed;
    keySwitches.BeginFrame();
    buttons.BeginFrame();
    axes = axesNow;
}

bool Input::KeyDown(const std::string& key) const { return Contains(keys, key); }
bool Input::KeyHeld(const std::string& key) const { return Contains(keySwitches.held, key); }
bool Input::KeyUp(const std::string& key) const { return Contains(keySwitches.up, key); }
bool Input::ButtonDown(const std::string& button) const { return Contains(buttons.down, button); }
bool Input::ButtonHeld(const std::string& button) const { return Contains(buttons.held, button); }
bool Input::ButtonUp(const std::string& button) const { return Contains(buttons.up, button); }

float Input::Axis(const std::string& axis) const {
    auto it = axes.find(axis);
    return it == axes.end() ? 0.0f : it->second;
}

}  // namespace engine
