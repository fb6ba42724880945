// ButtonJiggleEffect: a pressed button's wobble, with the neighbours its place in a group
// moves (left: the right neighbour; middle: both; right: the left one; Top and Bottom:
// their own neighbour). Shake() starts a decaying shake run by the frame update: the
// button and its neighbours step at most 0.05 world units a frame towards random targets
// around their rest positions, the intensity falling by shake_decay at every new target.
// tweenShake() is the tween-based bounce of the button with its neighbours' push and
// return; a Top or Bottom button does not bounce. Positions are world positions.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace daubly {

class ButtonJiggleEffect : public engine::ComponentOf<ButtonJiggleEffect> {
public:
    enum class buttons { left = 0, middle = 1, right = 2, Top = 3, Bottom = 4 };

    // Fields in declaration order.
    glm::vec3 originPosition{0.0f}, rightOriginPosition{0.0f}, topOriginPosition{0.0f}, leftOriginPosition{0.0f},
        bottomOriginPosition{0.0f};
    glm::quat originRotation{1, 0, 0, 0};  // not read
    engine::Object *Top = nullptr, *Left = nullptr, *thisObj = nullptr, *Right = nullptr, *Bottom = nullptr;
    float shake_decay = 0.002f;
    float shake_intensity = 0.3f;
    float temp_shake_intensity = 0;
    glm::vec3 targetpos{0.0f}, rightTargetpos{0.0f}, topTargetpos{0.0f}, thisTargetPos{0.0f}, leftTargetpos{0.0f},
        bottomTargetpos{0.0f};
    buttons btnPos = buttons::middle;

    void Shake();
    void tweenShake();

protected:
    void Update() override;

private:
    engine::Transform& Button() const;
    void PickTargets();
    glm::vec3 RandomInUnitSphere();
};

}  // namespace daubly
