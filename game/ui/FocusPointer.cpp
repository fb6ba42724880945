/*
 * Turns held keys and the stick into one velocity, moves a clamped position by it, and reports the
 * result as pointer presses, moves and releases. The pressing flag carries over between frames and
 * decides which of these is sent, so each press is matched by one release through Lift.
 */
#include "game/ui/FocusPointer.h"

#include <algorithm>
#include <cmath>

namespace daubly {
namespace {
constexpr float kSlowSpeed = 0.3f;     // keys and D-pad at first: fine placement
constexpr float kFastSpeed = 0.9f;     // after kRampSeconds held: across the canvas in about a second
constexpr float kRampSeconds = 0.8f;
constexpr float kStickSpeed = 1.0f;    // the stick pushed all the way
constexpr float kStickDeadZone = 0.2f;
}  // namespace

glm::vec2 FocusPointer::HeldDirection(const engine::Input& in) {
    auto held = [&](const char* key, const char* button) { return in.KeyHeld(key) || in.ButtonHeld(button); };
    return {float(held("right", "dpright")) - float(held("left", "dpleft")),
            float(held("up", "dpup")) - float(held("down", "dpdown"))};
}

void FocusPointer::Step(engine::Input& input, const engine::Rect& area, float dt, float screenHeight, bool paint) {
    glm::vec2 velocity(0.0f);
    const glm::vec2 keys = HeldDirection(input);
    if (keys != glm::vec2(0.0f)) {
        heldFor += dt;
        const float ramp = std::min(1.0f, heldFor / kRampSeconds);
        // Normalizing keeps diagonals as slow as straight moves. After 0.4 s held the ramp is 0.5
        // and the speed 0.6 screen heights per second.
        velocity += glm::normalize(keys) * (kSlowSpeed + (kFastSpeed - kSlowSpeed) * ramp);
    } else {
        // Opposite keys cancel to zero, so they restart the ramp too.
        heldFor = 0.0f;
    }
    const glm::vec2 stick = input.LeftStick();
    const float push = glm::length(stick);
    if (push > kStickDeadZone) {
        // Rescaling starts the speed from zero at the dead zone's edge: a push of 0.6 gives 0.5,
        // squared to 0.25.
        const float k = std::min(1.0f, (push - kStickDeadZone) / (1.0f - kStickDeadZone));
        velocity += stick / push * (k * k * kStickSpeed);  // gentle near the centre
    }
    const glm::vec2 before = position;
    position += velocity * screenHeight * dt;
    position.x = std::clamp(position.x, area.x, area.x + area.width);
    position.y = std::clamp(position.y, area.y, area.y + area.height);

    if (paint && !pressing) {
        input.PointerPressed(position);
        pressing = true;
    } else if (paint && position != before) {
        // Compared after clamping, so pushing against an edge sends no moves.
        input.PointerMoved(position);
    } else if (!paint) {
        Lift(input);
    }
}

void FocusPointer::Lift(engine::Input& input) {
    if (!pressing) return;
    input.PointerReleased(position);
    pressing = false;
}

}  // namespace daubly
