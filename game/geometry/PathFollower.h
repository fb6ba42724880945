// PathFollower: the guide hand. While the child colours a body part, a hand picture (the
// first child of this component's object) traces the part's outline (the canvas's `path`):
// once silently, once with the spoken prompt, once more silently, then a pause and again.
// A touch stops it and lifting the finger starts the cycle from its beginning. It only
// moves while the painting camera rests on the body part and the character does not
// animate; the body-part sequence holds it (stopHandHolding) around each transition.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "tween/Tween.h"

namespace Quillby::Sketchory {
class DaublyManager;
}

class PathFollower : public engine::ComponentOf<PathFollower> {
public:
    Quillby::Sketchory::DaublyManager* daublyManager = nullptr;  // found when enabled
    int currentShapeIndex = -1;       // the body part the guide was started for; below 0: never moves
    engine::Object* handSprite = nullptr;
    float pathLength = 0;
    engine::AudioSource* handHoldingVO = nullptr;  // scene: the spoken prompt
    engine::RoutineHandle handHolding;
    bool stopHandHolding = true;      // while set, touches neither stop nor start the guide
    tween::Tween handHoldingTween;

    void StartHandHolding();
    void StopHandHolding();
    void HandHoldingShowConditions();
    void ShowHandAnimation();
    void CallMoveToAnim();
    bool IsHolding() const { return handHolding.IsRunning(); }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine HandHolding();
    void ShowHand(bool shown);
};
