// Tween: the handle to one running animation of a value (or one delayed call). Handles
// are cheap to copy and never own the tween: the engine's TweenManager does, and every
// operation on a handle whose tween has ended (completed, killed, or its engine gone) is
// a harmless no-op. Tweens are made by To.h, TransformTweens.h and DelayedCall.
//
// How a tween runs:
//   - It never advances in the frame it was created in, whatever phase created it. From
//     the next frame on it advances once per frame in the engine's Update systems (after
//     components and routines), by the frame's game delta, or by the real delta with
//     SetUpdate(true). A 0.5 s tween made during frame f is at its end value in frame
//     f + 30 at 60 frames per second.
//   - Its delay runs first. When the delay is over the start value is read through the
//     getter (unless From gave one), so a delayed tween starts from wherever the value is
//     by then. The target is not touched during the delay, except that From sets the
//     start value at once.
//   - A finished tween lands exactly on its end value (for Yoyo with an even loop count:
//     exactly on its start value), never past it, however long the last frame was; time
//     left over at the end of a loop carries into the next loop.
//   - Game-time tweens stop at time scale 0; real-time ones run on.
//   - A tween bound to a life token (SetLife, SetTarget(object), or any transform
//     shortcut) ends silently when the token is cleared: it does not touch the target
//     again and runs none of its callbacks.
//
// Set the options in the frame the tween is made (they are read when it starts); the
// chain returns the handle, so `Tween t = tween::Move(tr, p, 1).SetEase(Ease::OutQuad);`.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "tween/Ease.h"

namespace engine {
class Object;
class Component;
}  // namespace engine

namespace tween {

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // back and forth: odd loops play forwards, even loops backwards
    Incremental,  // each loop adds the change again (a rotation becomes a continuous spin)
};

class Tween {
public:
    Tween() = default;  // no tween: inactive, every call a no-op
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core(std::move(core)) {}

    // Options (chainable).
    Tween& SetEase(Ease ease);
    Tween& SetEase(int index);                    // the index table of Ease.h
    Tween& SetDelay(float seconds);               // before the first loop only
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // count -1: endless; 0 counts as 1
    Tween& SetUpdate(bool realTime);              // true: unscaled real time
    Tween& SetRelative(bool relative = true);     // end = start + the given end
    Tween& From(float start);                     // start here (set at once) instead of
    Tween& From(glm::vec2 start);                 //   the value the getter reads; the type
    Tween& From(glm::vec3 start);                 //   must match the tween's value, a
    Tween& From(glm::vec4 start);                 //   mismatch is logged and ignored
    Tween& OnComplete(std::function<void()> callback);  // once, when it reaches its end
    Tween& OnKill(std::function<void()> callback);      // once, whenever it ends (after OnComplete)
    Tween& SetTarget(const void* key);            // the key KillTweensOf finds it by
    Tween& SetTarget(const engine::Object& object);        // key and life of an object
    Tween& SetTarget(const engine::Component& component);  // key and life of a component
    Tween& SetLife(engine::LifeToken life);       // ends silently once the token is cleared

    // Queries.
    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused (also while its delay runs)
    float Elapsed(bool includeLoops = false) const;   // seconds played after the delay
    float Duration(bool includeLoops = false) const;  // one loop; all loops (endless: infinity)
    int CompletedLoops() const;
    const void* Target() const;
    explicit operator bool() const { return IsActive(); }

    // Control.
    void Pause();
    void Play();                          // resumes a paused tween
    void Kill(bool complete = false);     // complete: jump to the end value and run OnComplete
    void Complete() { Kill(true); }

    bool operator==(const Tween& other) const;

private:
    std::shared_ptr<detail::TweenCore> Lock() const { return core.lock(); }
    std::weak_ptr<detail::TweenCore> core;
};

}  // namespace tween
