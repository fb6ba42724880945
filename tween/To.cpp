// The generic tween makers of To.h: a typed core handed to the current engine's manager.
#include "tween/To.h"

#include "engine/core/Log.h"
#include "tween/TweenManager.h"
#include "tween/detail/ValueCore.h"

namespace tween {
namespace {

// The manager keeps the owning reference and the returned handle only watches it. With no engine
// the core is freed on return, so its getter, setter and callbacks never run and the empty handle
// ignores every later option.
Tween Launch(std::shared_ptr<detail::TweenCore> core) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        engine::Log::Error("tween made with no engine running; it will not play");
        return Tween{};
    }
    return manager->Add(std::move(core));
}

// Angles is a compile-time switch handed on to ValueCore; only ToAngles turns it on. Nothing is
// read or written here: the start is captured once the delay has passed, or when the tween is
// completed early.
template <class T, bool Angles = false>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return Launch(std::make_shared<detail::ValueCore<T, Angles>>(std::move(getter), std::move(setter), end,
                                                                 duration));
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Make<float>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end, float duration) {
    return Make<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end, float duration) {
    return Make<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end, float duration) {
    return Make<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}

Tween ToAngles(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endDegrees,
               float duration) {
    return Make<glm::vec3, true>(std::move(getter), std::move(setter), endDegrees, duration);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    // Negative and NaN waits fail the comparison and become 0. A zero-length core ends on its
    // first Advance, so the callback still waits for the next frame.
    auto core = std::make_shared<detail::TweenCore>(seconds > 0.0f ? seconds : 0.0f);
    // Stored as the completion callback, so Kill() drops it unrun while Kill(true) runs it
    // immediately.
    core->onComplete = std::move(callback);
    core->realTime = realTime;
    return Launch(std::move(core));
}

}  // namespace tween
