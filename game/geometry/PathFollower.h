// PathFollower: the guide hand that traces the current body part's outline when the
// child is idle. So far only the switch the painting canvas throws between body parts
// (stopHandHolding, StartHandHolding, StopHandHolding); the hand's tracing cycle, voice
// prompt and timing come with the guide-hand work.
#pragma once
#include "engine/core/Component.h"

class PathFollower : public engine::ComponentOf<PathFollower> {
public:
    bool stopHandHolding = false;
    bool IsHolding() const { return holding; }  // between StartHandHolding and StopHandHolding

    void StartHandHolding() { holding = !stopHandHolding; }
    void StopHandHolding() { holding = false; }

private:
    bool holding = false;
};
