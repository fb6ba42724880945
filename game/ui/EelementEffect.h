// EelementEffect: an endless idle motion of a decorative element, started when it is
// enabled and undone when it is disabled (the recorded local position, local scale and
// rotation come back exactly). StarEffect picks a random one of Rotate, SpringRotate and
// RotateLoop with a random duration (2 to 4 s) and easing curve.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "tween/Ease.h"

class EelementEffect : public engine::ComponentOf<EelementEffect> {
public:
    enum class EfactType { SpringRotate = 0, Rotate = 1, Scale = 2, MoveUpDown = 3, RotateLoop = 4, StarEffect = 5 };

    EfactType efactType = EfactType::Rotate;
    tween::Ease TweenEaseType = tween::Ease::Linear;
    float time = 1;
    glm::vec3 LocalPostion{0.0f}, LocalScale{1.0f}, LocalRotation{0.0f};  // recorded when enabled

    void StartEffect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Start(EfactType type);
    glm::quat restRotation{1, 0, 0, 0};  // restored as is: angles would round
};
