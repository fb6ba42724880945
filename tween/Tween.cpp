// The Tween handle: options, queries and control forwarded to the shared core, each a
// no-op once the core is gone or ended.
#include "tween/Tween.h"

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tween/detail/TweenCore.h"

namespace tween {
namespace {

// Callers pass the core already locked, which keeps it alive through the call. An empty or ended
// tween is skipped quietly, so the warning appears only for a real type mismatch.
Tween& SetFrom(Tween& self, const std::shared_ptr<detail::TweenCore>& core, const detail::AnyValue& v) {
    if (core && core->active && !core->SetFrom(v))
        engine::Log::Warning("tween From: the start value's type does not match the tween's value");
    return self;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Lock()) c->ease = ease;
    return *this;
}

Tween& Tween::SetEase(int index) { return SetEase(EaseFromIndex(index)); }

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Lock()) c->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto c = Lock()) {
        // Any negative count is stored as -1, the endless mark, and 0 as 1. A finite count is
        // therefore at least 1, which keeps the last loop index, loops - 1, from going negative.
        c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto c = Lock()) c->realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Lock()) c->relative = relative;
    return *this;
}

Tween& Tween::From(float start) { return SetFrom(*this, Lock(), start); }
Tween& Tween::From(glm::vec2 start) { return SetFrom(*this, Lock(), start); }
Tween& Tween::From(glm::vec3 start) { return SetFrom(*this, Lock(), start); }
Tween& Tween::From(glm::vec4 start) { return SetFrom(*this, Lock(), start); }

Tween& Tween::OnComplete(std::function<void()> callback) {
    // An ended core can still be locked while the manager is busy. End has already taken the
    // callbacks out by then, so one stored now would never run and would only hold on to its
    // captures.
    if (auto c = Lock(); c && c->active) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto c = Lock(); c && c->active) c->onKill = std::move(callback);
    return *this;
}

// Sets the key alone and leaves the life token as it was. The key is compared by address, never
// followed.
Tween& Tween::SetTarget(const void* key) {
    if (auto c = Lock()) c->target = key;
    return *this;
}

Tween& Tween::SetTarget(const engine::Object& object) {
    if (auto c = Lock()) {
        c->target = &object;
        c->life = object.Life();
    }
    return *this;
}

Tween& Tween::SetTarget(const engine::Component& component) {
    if (auto c = Lock()) {
        // Stored as a Component address; KillTweensOf(object) casts to the same base before
        // comparing, since a derived pointer may differ in value.
        c->target = &component;
        c->life = component.Life();
    }
    return *this;
}

Tween& Tween::SetLife(engine::LifeToken life) {
    if (auto c = Lock()) c->life = std::move(life);
    return *this;
}

bool Tween::IsActive() const {
    auto c = Lock();
    return c && c->Live();
}

bool Tween::IsPlaying() const {
    auto c = Lock();
    return c && c->Live() && !c->paused;
}

float Tween::Elapsed(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.0f;
    if (includeLoops || c->duration <= 0.0f) {
        // With duration 2 and 3 loops the total is 6, so an elapsed time of 7 after a long last
        // frame reports 6. Endless tweens have no total and report elapsed unclamped.
        double all = double(c->duration) * c->loops;
        return float(c->Endless() || c->elapsed < all ? c->elapsed : all);
    }
    // At 5 seconds with duration 2 the current loop is 2, giving 5 - 4 = 1. CurrentLoop stops at
    // the last loop, so 7 seconds of 3 loops gives 3, which the next line caps to 2.
    double inLoop = c->elapsed - double(c->CurrentLoop()) * double(c->duration);
    return float(inLoop < double(c->duration) ? inLoop : double(c->duration));
}

float Tween::Duration(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.0f;
    if (!includeLoops) return c->duration;
    return c->Endless() ? std::numeric_limits<float>::infinity() : c->duration * float(c->loops);
}

int Tween::CompletedLoops() const {
    auto c = Lock();
    if (!c || c->duration <= 0.0f) return 0;
    // Counts finished loops, so unlike CurrentLoop it may reach the full count: with duration 2
    // and 3 loops, 5 seconds gives 2 and 7 seconds gives 3.
    double loops = c->elapsed / double(c->duration);
    if (!c->Endless() && loops > c->loops) loops = c->loops;
    return int(loops);
}

const void* Tween::Target() const {
    auto c = Lock();
    return c ? c->target : nullptr;
}

void Tween::Pause() {
    // Update skips a paused tween before advancing it, so its delay stands still too.
    if (auto c = Lock()) c->paused = true;
}

void Tween::Play() {
    if (auto c = Lock()) c->paused = false;
}

void Tween::Kill(bool complete) {
    // The locked pointer keeps the core alive while End runs callbacks that may make the manager
    // drop it. A second Kill does nothing, because End returns at once when inactive.
    auto c = Lock();
    if (!c) return;
    if (c->Live()) c->End(complete);
    else c->End(false, true);  // its engine has shut down: release it, touch nothing
}

bool Tween::operator==(const Tween& other) const {
    // Compares ownership, not locked pointers, so handles to different ended tweens stay unequal.
    // Two empty handles are equal.
    return !core.owner_before(other.core) && !other.core.owner_before(core);
}

}  // namespace tween
