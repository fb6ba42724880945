// The state of one tween, shared between its manager (the owner) and its handles (weak).
// Internal: game code uses Tween.h. TweenCore keeps the clock (delay, elapsed time,
// loops) and the callbacks; ValueCore<T> adds the getter, setter and values of one type.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "tween/Ease.h"
#include "tween/Tween.h"

namespace tween::detail {

using AnyValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4>;

class TweenCore {
public:
    explicit TweenCore(float duration) : duration(duration) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Options.
    Ease ease = Ease::Linear;
    float delay = 0.0f;
    float duration;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool relative = false;
    const void* target = nullptr;
    engine::LifeToken life;  // empty: not bound to anything's life
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // State.
    bool active = true;
    bool paused = false;
    bool started = false;      // the delay is over and the start value has been read
    double delayElapsed = 0.0;
    double elapsed = 0.0;      // after the delay, all loops
    long long bornFrame = 0;   // the frame it was made in: it first advances in the next
    engine::LifeToken engineAlive;  // its manager's engine: cleared once that has shut down

    bool TargetAlive() const { return !life || *life; }
    bool Live() const { return active && (!engineAlive || *engineAlive); }
    bool Endless() const { return loops < 0; }
    long long CurrentLoop() const;  // 0-based; the last loop once all are played

    // One frame's worth of time; the manager calls it only for live, unpaused tweens.
    void Advance(double seconds);
    // Ends the tween once: complete shows the end value and runs OnComplete. With silent
    // (the target died) nothing is touched and no callback runs.
    void End(bool complete, bool silent = false);

    virtual bool SetFrom(const AnyValue&) { return false; }

protected:
    virtual void Capture() {}                     // reads the start value
    virtual void Show(long long loop, float e) {}  // sets loop's value at eased fraction e
    virtual void Release() {}                      // drops the getter and setter

private:
    void ShowEnd();
};

}  // namespace tween::detail
